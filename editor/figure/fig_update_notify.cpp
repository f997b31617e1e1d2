/*
 * Rewrites the two mark bits of one figure record in place, then sends its lock state and a redraw
 * request through the member client, painting between the two. The rubber builder takes its anchor
 * from the midpoint function. Those two only read the record.
 */
#include "editor/figure/fig_update_notify.h"

#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/concurrent/member_client.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_paint.h"

namespace {

constexpr uint32_t kViaHeldElsewhere = 0x1000000u;

}  // namespace

int PdlUpdateNotify(DDMContext*, plat::Hwnd, DataPH* page, QNFigRec* rec, int select, int highlight) {
  if (!rec) return 1;
  const bool line = rec->kind == kFigKindLine || rec->kind == kFigKindArcCw || rec->kind == kFigKindArcCcw;
  const bool via = rec->kind == kFigKindVia;
  if (line || via) {
    // Both bits are cleared before being set, so a zero argument removes a mark; the other status
    // bits survive.
    rec->status = (rec->status & ~(kMarkSelected | kMarkHighlighted)) | (select ? kMarkSelected : 0) |
                  (highlight ? kMarkHighlighted : 0);
    // The held bit is tested for vias only; a line or arc is reported whatever that bit holds.
    if (line || !(rec->status & kViaHeldElsewhere))
      TZMC_UpdateData(TZMC_GetClient(), highlight ? kTzmcLock : kTzmcUnlock,
                      line ? kPageCodeFigLinePage : kPageCodeFigViaPage, 0, 0, rec->elementNo, 0, 0, 0, 0, nullptr);
  }
  if (via)
    PdvPaintVia(page, rec, select ? 0 : 1);
  else
    PdlPaintLine(page, rec, 0, select ? 0 : 1);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return 1;
}

FmtXY PdlElementMidPoint(const QNFigRec& r) {
  const auto& e = r.u.ends;
  // Adding as doubles keeps two large int32 coordinates from overflowing; ends at 10 and 20 give
  // 15.
  if (r.kind == kFigKindLine) return {dtol((double(e.x1) + e.x2) / 2.0), dtol((double(e.y1) + e.y2) / 2.0)};
  if (r.kind == kFigKindArcCcw)
    return Get_Circum_Center(e.x1, e.y1, e.x2, e.y2, r.p.centre.x, r.p.centre.y, r.length);
  // Swapping the ends turns the clockwise sweep into the same arc run counterclockwise, so the
  // middle stays on the drawn side.
  if (r.kind == kFigKindArcCw)
    return Get_Circum_Center(e.x2, e.y2, e.x1, e.y1, r.p.centre.x, r.p.centre.y, r.length);
  return {0, 0};
}

RubberList* PdlMakeLayerChangeRubber(const QNFigRec& rec) {
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(2), "PdlMakeLayerChangeRubber"));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = 2;
  const FmtXY mid = PdlElementMidPoint(rec);
  RubberStep steps[2]{};
  steps[0].kind = RUBBER_MOVE, steps[0].x = mid.x, steps[0].y = mid.y;
  steps[1].kind = RUBBER_REL_LINE;
  std::memcpy(RubberListSteps(list), steps, sizeof steps);
  return list;
}
