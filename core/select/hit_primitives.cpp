// Hit-test primitives.
//
// NOTES ON THE DESIGN
//
// (1) Boxes are grown in 64-bit arithmetic, so a tolerance at the edge of
//     the coordinate range never wraps round.
// (2) The rats test first compares boxes with the caller's tolerances and
//     only then widens them by half the line's width.
#include "core/select/hit_primitives.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/select/sel_records_internal.h"
#include "core/tables/line_table.h"

namespace {

// Decides whether a picked point touches a box, segment, arc, rats line or string, going from
// cheap box rejections to rounded distances. The line and string tests check the start, then the
// end, then the body, so a point near both ends reports the start. Both string catches share
// StringWalk, which widens the tolerance, steps through the segments and asks a callback for the
// straight piece of each. The caller's segment index is both where the walk starts and where it
// reports.
int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

bool InGrownBox(int64_t minx, int64_t miny, int64_t maxx, int64_t maxy, int64_t gx, int64_t gy, FmtXY p) {
  return p.x >= minx - gx && p.x <= maxx + gx && p.y >= miny - gy && p.y <= maxy + gy;
}

int32_t HalfWidth(DDMContext* ctx, int32_t lineNo) { return TLL_Get_ZLinWidth(TLL_Of(ctx), lineNo) / 2; }

// The end test of one piece: 1 start, 2 end, 3 body, 0 none.
int PieceCatch(FmtXY p, int32_t rx, int32_t ry, FmtXY a, FmtXY b) {
  // This box test is the only use of ry; the distances below use rx alone. With rx = ry = 10 and a
  // piece from (0,0) to (100,0), (95,3) is 6 from the end and gives 2, (50,4) gives 3, and (50,25)
  // is rejected here.
  if (!DDM_CatchBoxOverlapSegment(rx, ry, p, a, b)) return 0;
  if (Dist(p, a) <= rx) return 1;
  if (Dist(p, b) <= rx) return 2;
  return DDM_CatchPointOnSegment(&rx, p, a, b) ? 3 : 0;
}

// Walks the segments of a string; piece(i, &a, &b) gives the piece at point
// i or false to pass it over.
template <typename Piece>
int StringWalk(DDMContext* ctx, const void* string, FmtXY p, int32_t rx, int32_t ry, int32_t* segment, int32_t limit,
               Piece piece) {
  const auto* s = static_cast<const SigStringData*>(string);
  const int32_t half = HalfWidth(ctx, s->lineNo);
  rx += half;
  ry += half;
  // Capping the limit at the string's point count keeps point i + 1 valid for the last segment.
  limit = std::min(limit, StringUsed(string));
  int32_t i = *segment;
  // The segment at *segment is itself tested, so a caller going on after a hit must advance the
  // index first or it meets the same segment again.
  for (; i < limit - 1; ++i) {
    *segment = i;
    if (SigStringPoint(string, i)->marks & kSigPtMarkHidden) continue;
    FmtXY a, b;
    if (!piece(i, &a, &b)) continue;
    if (int hit = PieceCatch(p, rx, ry, a, b)) return hit;
  }
  // After a miss from segment 0 with limit 5, the loop leaves *segment at 3 and this moves it to
  // 4. A start already at or past the end stays unchanged.
  if (i > *segment) *segment = i;
  return 0;
}

}  // namespace

int DDM_CatchPointInBox(int32_t s, const MinMaxRect* box, FmtXY p) {
  const int64_t g = s / 2;
  return InGrownBox(box->minx, box->miny, box->maxx, box->maxy, g, g, p) ? 1 : 0;
}

int DDM_CatchPointOnSegment(const int32_t* t, FmtXY p, FmtXY a, FmtXY b) {
  const MinMaxRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // The box test halves its size argument, so the tolerance is doubled, in 64 bits and capped to
  // avoid overflow.
  if (!DDM_CatchPointInBox(int32_t(std::min<int64_t>(2 * int64_t(*t), INT32_MAX)), &box, p)) return 0;
  // A segment of zero length has no direction to drop a perpendicular on, so its single point
  // serves as the foot.
  const FmtXY f = (a.x == b.x && a.y == b.y) ? a : Kouten_ChokkouSen(p.x, p.y, a.x, a.y, b.x, b.y);
  // The foot lies on the endless line and may fall beyond the ends. For (0,0)-(100,0) and
  // tolerance 10, a foot at x = 108 is kept and one at 111 is refused.
  if (!InGrownBox(box.minx, box.miny, box.maxx, box.maxy, *t, *t, f)) return 0;
  return Dist(f, p) <= *t ? 1 : 0;
}

int DDM_CatchPointOnArc(const int32_t* t, FmtXY p, FmtXY a, FmtXY b, FmtXY c, int32_t r) {
  if (!InGrownBox(int64_t(c.x) - r, int64_t(c.y) - r, int64_t(c.x) + r, int64_t(c.y) + r, *t, *t, p)) return 0;
  const double aa = AngleDirection(c.x, c.y, a.x, a.y);
  double ab = AngleDirection(c.x, c.y, b.x, b.y), ap = AngleDirection(c.x, c.y, p.x, p.y);
  // Angles are unrolled to start from a's: with a at 350 and b at 10, b becomes 370, so a point at
  // 5 becomes 365 and passes, while 180 becomes 540 and fails. The comparison is strict, so a
  // point exactly at either end's angle misses.
  if (aa != ab) {
    while (ab < aa) ab += 360.0;
    while (ap < aa) ap += 360.0;
    if (!(aa < ap && ap < ab)) return 0;
  }
  const int64_t d = Dist(c, p);
  // The hit zone is a ring: radius 100 and tolerance 5 accept distances from 95 to 105.
  return d >= int64_t(r) - *t && d <= int64_t(r) + *t ? 1 : 0;
}

int DDM_CatchBoxOverlapSegment(int32_t rx, int32_t ry, FmtXY p, FmtXY a, FmtXY b) {
  // The two boxes overlap when p lies in the segment's box grown twice.
  return InGrownBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), 2 * int64_t(rx),
                    2 * int64_t(ry), p)
             ? 1
             : 0;
}

int DDM_RatsLineCatch(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry, const Rats* rats) {
  if (!rats) return 0;
  const FmtXY a{rats->x1, rats->y1}, b{rats->x2, rats->y2};
  if (!DDM_CatchBoxOverlapSegment(rx, ry, p, a, b)) return 0;
  // Only rx is widened, and after the box test, whereas StringWalk widens both tolerances before
  // testing.
  rx += HalfWidth(ctx, rats->lineNo);
  if (Dist(p, a) <= rx) return 1;
  if (Dist(p, b) <= rx) return 2;
  return DDM_CatchPointOnSegment(&rx, p, a, b) ? 3 : 0;
}

int DDM_SigStringLineCatch(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry, const void* string, int32_t* segment,
                           int32_t limit) {
  if (!string || !segment) return 0;
  return StringWalk(ctx, string, p, rx, ry, segment, limit, [&](int32_t i, FmtXY* a, FmtXY* b) {
    const SigPoint* s = SigStringPoint(string, i);
    const SigPoint* e = SigStringPoint(string, i + 1);
    // One curved or cut end is enough to pass the whole segment over here.
    if (!SigPointIsStraight(s->kind) || !SigPointIsStraight(e->kind)) return false;
    *a = FmtXY{s->x, s->y};
    *b = FmtXY{e->x, e->y};
    return true;
  });
}

int DDM_SigStringLineArcCatch(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry, const void* string,
                              int32_t* segment, int32_t limit) {
  if (!string || !segment) return 0;
  return StringWalk(ctx, string, p, rx, ry, segment, limit, [&](int32_t i, FmtXY* a, FmtXY* b) {
    const SigPoint* s = SigStringPoint(string, i);
    if (SigPointIsStraight(s->kind)) {
      *a = FmtXY{s->x, s->y};
    } else if (s->kind == kSigPointFillet) {
      FilletGeom f;
      // The straight piece after a fillet begins where its arc ends, not at the stored corner
      // point; a fillet without geometry is passed over.
      if (!StringFillet(ctx, string, i, &f)) return false;
      *a = f.nextTangent;
    } else {
      return false;
    }
    *b = SIG_GetNextPoint(ctx, string, i);
    return true;
  });
}
