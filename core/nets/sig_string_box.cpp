// The bounding box of one signal string (see the header).
#include "core/nets/sig_string_box.h"

#include <algorithm>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"

namespace {

// Grows the box only. Since out starts with its minimum above its maximum, the first segment added
// to an untouched box sets all four sides.
void Add(MinMaxRect* r, FmtXY mn, FmtXY mx) {
  r->minx = std::min(r->minx, mn.x);
  r->miny = std::min(r->miny, mn.y);
  r->maxx = std::max(r->maxx, mx.x);
  r->maxy = std::max(r->maxy, mx.y);
}
void AddLine(MinMaxRect* r, FmtXY a, FmtXY b) {
  FmtXY mn{}, mx{};
  Lin_MinMaxPointGet(a.x, a.y, b.x, b.y, &mn, &mx);
  Add(r, mn, mx);
}
// The counterclockwise arc from a to b about c.
void AddArc(MinMaxRect* r, FmtXY a, FmtXY b, FmtXY c, int32_t radius) {
  FmtXY mn{}, mx{};
  Arc_MinMaxPointGet(a.x, a.y, b.x, b.y, c.x, c.y, radius, &mn, &mx);
  Add(r, mn, mx);
}

}  // namespace

MinMaxRect* SIG_GetStringMinMax2(MinMaxRect* out, DDMContext* ctx, void* string) {
  *out = MinMaxRect{150000000, 150000000, -150000000, -150000000};
  // A null string returns the inverted box in out; there is no record to take the write at the
  // end.
  if (!string) return out;
  for (int32_t i = 0, used = StringUsedPoints(string); i < used; ++i) {
    const SigPoint* p = SigStringPoint(string, i);
    const FmtXY here{p->x, p->y};
    switch (p->kind) {
      case kSigPointFirst:
        *out = MinMaxRect{p->x, p->y, p->x, p->y};
        break;
      case kSigPointLine:
        AddLine(out, SIG_GetPrevPoint(ctx, string, i), here);
        break;
      case kSigPointArcCentre1:
      case kSigPointArcCentre2: {
        FmtXY from = SIG_GetPrevPoint(ctx, string, i), to = SIG_GetNextPoint(ctx, string, i);
        // AddArc runs counterclockwise, so this centre kind has its ends exchanged: with
        // neighbours P before and N after, the arc measured goes from N to P.
        if (p->kind == kSigPointArcCentre1) std::swap(from, to);
        AddArc(out, from, to, here, p->value);
        break;
      }
      case kSigPointFillet: {
        const FmtXY prev = SIG_GetPrevPoint(ctx, string, i), next = SIG_GetNextPoint(ctx, string, i);
        FmtXY centre{}, t1{}, t2{};
        int side = 0;
        if (!calc_Fillet(p->x, p->y, prev.x, prev.y, next.x, next.y, p->value, &centre, &t1, &t2, &side, nullptr))
          break;
        // The legs end at the tangent points t1 and t2, so a rounded corner's own point does not
        // widen the box.
        AddLine(out, prev, t1);
        if (side != 0)
          AddArc(out, t2, t1, centre, p->value);  // a right turn runs from the far tangent point
        else
          AddArc(out, t1, t2, centre, p->value);
        AddLine(out, t2, next);
        break;
      }
      default:
        break;
    }
  }
  // The record's box is overwritten even when no point added anything; it then holds the inverted
  // box, which a reader can tell by minx being above maxx.
  auto* s = static_cast<SigStringData*>(string);
  s->minx = out->minx;
  s->miny = out->miny;
  s->maxx = out->maxx;
  s->maxy = out->maxy;
  return out;
}
