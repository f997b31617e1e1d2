// Signal strings as line lists.
#include "core/nets/sig_line_list.h"

#include <algorithm>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/records/next_data.h"
#include "core/base/records/sig_point.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "platform/msgbox.h"

namespace {

// Status of a fillet's arc, used in place of the start point's marks.
constexpr uint32_t kFilletArcFlags = 0x20000;

// What the segments of one string share. Each append replaces the list pointer, so callers must go
// on with the one held here; null means an append failed.
struct Ctx {
  DDMContext* ctx;
  DDMLList* list;
  const NetGrpData* net;
  const SigStringData* head;
  const SigPoint* points;
};

DDMLRec Base(const Ctx& c, uint32_t flags, int32_t element) {
  DDMLRec r{};
  r.level = c.head->level;
  r.body.status = flags;
  r.body.tableNo = c.head->lineNo;
  r.body.phNet = c.head->physNet;
  r.body.lgNet = c.net ? c.net->netNo : -1;
  r.body.pinNo = -1;
  r.body.taperPage = c.points[0].taperPage;
  r.body.elementNo = element;
  return r;
}

void AddLine(Ctx& c, uint32_t flags, int32_t element, FmtXY a, FmtXY b) {
  DDMLRec r = Base(c, flags, element);
  r.body.kind = kFigKindLine;
  r.body.length = Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y);
  r.body.p.d.dx = b.x - a.x;
  r.body.p.d.dy = b.y - a.y;
  r.body.u.ends = {a.x, a.y, b.x, b.y};
  c.list = DDML_Append(c.list, r);
}

// The fields are used differently from a line's: length holds the radius, and p holds the centre
// instead of the offsets to the end point.
void AddArc(Ctx& c, uint32_t flags, int32_t element, int16_t kind, FmtXY a, FmtXY b, FmtXY centre, int32_t r) {
  DDMLRec rec = Base(c, flags, element);
  rec.body.kind = kind;
  rec.body.length = r;
  rec.body.p.centre.x = centre.x;
  rec.body.p.centre.y = centre.y;
  rec.body.u.ends = {a.x, a.y, b.x, b.y};
  c.list = DDML_Append(c.list, rec);
}

}  // namespace

DDMLList* DDM_SigStringToDDML(DDMContext* ctx, DDMLList* list, const NetGrpData* net, const void* string,
                              bool skipHidden) {
  if (!string) return list;
  const auto* head = static_cast<const SigStringData*>(string);
  const auto* points = reinterpret_cast<const SigPoint*>(head + 1);
  const int32_t used = std::min(head->used, head->capacity);
  Ctx c{ctx, list, net, head, points};
  // A blank entry is appended to get a new list and then dropped by zeroing the count, so a string
  // without segments gives an empty list, not null.
  if (!c.list) {
    c.list = DDML_Append(nullptr, DDMLRec{});
    if (!c.list) return nullptr;
    c.list->count = 0;
  }
  for (int32_t k = 1; k < used && c.list; ++k) {
    const SigPoint& p = points[k];
    const SigPoint& before = points[k - 1];
    // A segment belongs to the point it starts from: a hidden mark on point 2 leaves out the piece
    // from 2 to 3, not the one from 1 to 2.
    if (skipHidden && (before.marks & kSigPtMarkHidden)) continue;
    const uint32_t flags = before.marks;
    // The start is asked for instead of read from the point before, because that point may be a
    // fillet corner, which the drawn path does not pass through.
    const FmtXY prev = SIG_GetPrevPoint(ctx, string, k);
    switch (p.kind) {
      case kSigPointLine:
        // The point that ends an arc: the arc centre before it drew it.
        if (before.kind == kSigPointArcCentre1 || before.kind == kSigPointArcCentre2) break;
        AddLine(c, flags, before.elementNo, prev, FmtXY{p.x, p.y});
        break;
      case kSigPointArcCentre1:
      case kSigPointArcCentre2:
        // An arc takes three points: the start, this centre and the end behind it. A centre that
        // is the last used point has no end and adds nothing.
        if (k + 1 < used)
          AddArc(c, flags, before.elementNo, p.kind == kSigPointArcCentre1 ? kFigKindArcCw : kFigKindArcCcw, prev,
                 FmtXY{points[k + 1].x, points[k + 1].y}, FmtXY{p.x, p.y}, p.value);
        break;
      // The point is the corner that the arc cuts off. With the previous point at (0,0), the
      // corner at (100,0), the next at (100,100) and radius 20, the line runs from (0,0) to (80,0)
      // and the arc from there to (100,20) about (80,20).
      case kSigPointFillet: {
        const FmtXY next = SIG_GetNextPoint(ctx, string, k);
        FmtXY centre, t1, t2;
        int side = 0, status = 0;
        // Without a solution the corner adds neither the line nor the arc.
        if (!calc_Fillet(p.x, p.y, prev.x, prev.y, next.x, next.y, p.value, &centre, &t1, &t2, &side, &status)) break;
        AddLine(c, flags, before.elementNo, prev, t1);
        AddArc(c, kFilletArcFlags, before.elementNo, side == 0 ? kFigKindArcCcw : kFigKindArcCw, t1, t2, centre,
               p.value);
        break;
      }
      case kSigPointChamfer:
        plat::MessageBeep(plat::MB_ICONEXCLAMATION);
        break;
      default:
        break;
    }
  }
  return c.list;
}

void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user) {
  if (!page) return;
  auto* data = static_cast<uint8_t*>(page);
  const int64_t bytes = SigPageDataBytes(page);
  if (bytes < kSigPageFirstRecord) return;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, SigPageCount(ctx, page));
  // Records of other kinds, or too short for a string's head, are passed over, so a callback can
  // read the head fields without testing the record itself.
  while (uint8_t* rec = walk.Next())
    if (DDM_DataKind(rec) == kSigKindString && DDM_DataLength(rec) >= static_cast<int16_t>(sizeof(SigStringData)))
      fn(rec, user);
}

DDMLList* DDM_SigStrToDDML_Filtered(DDMContext* ctx, int16_t level, DDMLList* list, const NetGrpData* net,
                                    void* page) {
  // Carries the arguments through the plain function pointer, which allows no captures. The list
  // is stored back after each string, so the next one appends to the current list.
  struct Walk {
    DDMContext* ctx;
    int16_t level;
    DDMLList* list;
    const NetGrpData* net;
  } w{ctx, level, list, net};
  SIG_ForEachStringRecord(
      ctx, page,
      [](void* string, void* user) {
        auto& w = *static_cast<Walk*>(user);
        const auto* s = static_cast<const SigStringData*>(string);
        if ((s->status & kSigStsDeleted) || (w.level != 0 && s->level != w.level)) return;
        w.list = DDM_SigStringToDDML(w.ctx, w.list, w.net, string, true);
      },
      &w);
  return w.list;
}
