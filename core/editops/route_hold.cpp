// Route ends and hold lines (see the header).
#include "core/editops/route_hold.h"

#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/editops/route_pick_internal.h"
#include "core/editops/sig_place_paint.h"
#include "core/editops/sig_place_via.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

// Orders the ends of the picked connection by squared distance to a click, and builds and releases
// the buffer that shows its unrouted rest. Creation appends one item from the route's end to the
// far end, then settles a level difference for strings: a via ending the route is refitted in
// place, otherwise a via is appended to the hold buffer. Appending can hand back another buffer
// pointer, so the latest one is carried on until the free function repaints the items and ends it.
int64_t Dist2(FmtXY a, int32_t x, int32_t y) {
  const int64_t dx = int64_t(a.x) - x, dy = int64_t(a.y) - y;
  return dx * dx + dy * dy;
}

int32_t ItemLength(const SigPlaceTmpItem& it) {
  return Distance_Pnt_to_Pnt(it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2);
}

// The route's last via made fit for the hold line's level: its number
// derived again for a defined via, then its pads checked. 0 or an error.
int FitLastVia(DDMContext* ctx, plat::Hwnd view, SigPlaceTmpItem& via, FmtXY start, int32_t net, int16_t low,
               int16_t high, int rtCheck) {
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias && via.number > 0 ? TVT_Get_QNViaTblRec(vias, via.number) : nullptr;
  // 0 stands for a via without a definition or without a table row; its number is then kept and
  // just the pads are checked.
  const int32_t d = row ? row->defViaNo : 0;
  if (d >= 1) {
    const int32_t old = via.number;
    // A result of 0 gets past the -1 test but leaves row null, so it ends as kHoldViaUnusable
    // below.
    const int32_t n = DDM_SigPlaceGetDefVia2ViaNo(ctx, &start, net, d, old, 1, low, high);
    if (n == -1) return kHoldViaNoNumber;
    TZMC_UpdateData2(TZMC_GetClient(), kTzmcRegister, kPageCodeDefViaTable, 2, net, d, low, high, 1, old, 0, 0, 0,
                     0, sizeof start, &start);
    via.number = n;
    row = n > 0 ? TVT_Get_QNViaTblRec(vias, n) : nullptr;
  }
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  // A missing via table leaves row null, so the test stops before layers is used. A row with an
  // aperture of 12 on one level and 0 on the other fails.
  if (via.number <= 0 || !row || TVT_Get_AptNo_Level(layers, row, low) < 1 ||
      TVT_Get_AptNo_Level(layers, row, high) < 1)
    return kHoldViaUnusable;
  // The erased bit is set for this one paint and cleared again, so the item does not stay marked
  // as removed in the route.
  via.flags |= kPlaceItemErased;
  SigPlaceTmpPaint(ctx, view, via, kPageCodeSigString);
  via.flags &= ~kPlaceItemErased;
  if (rtCheck) SigPlaceItemRealtimeCheck(ctx, view, via, high);
  return 0;
}

}  // namespace

int DDM_Makeup_GetSpntEpnt(DDMContext* ctx, const SelectObj* sel, int32_t x, int32_t y, FmtXY* start, FmtXY* end) {
  FmtXY a{}, b{};
  if (!RoutePickEnds(RoutePickOf(ctx, sel), &a, &b)) return 0;
  // For ends (0, 0) and (100, 0), a click at (30, 0) compares 900 with 4900 and gives 1. The
  // commit takes this result as its startEnd.
  const bool first = Dist2(a, x, y) < Dist2(b, x, y);
  if (start) *start = first ? a : b;
  if (end) *end = first ? b : a;
  return first ? 1 : 2;
}

SigPlaceTmp* DDM_Makeup_CreateHoryuuLine(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigPlaceTmp* route,
                                         const FmtXY* start, const FmtXY* farEnd, int32_t net, int32_t physNet,
                                         int routeFlag, int* error, int32_t* length, int rtCheck) {
  int errDummy = 0;
  int32_t lengthDummy = 0;
  int& err = error ? *error : errDummy;
  int32_t& len = length ? *length : lengthDummy;
  err = 0;
  len = 0;
  const RoutePick pick = RoutePickOf(ctx, sel);
  if ((!pick.rats && !pick.string) || !farEnd) return nullptr;
  FmtXY from = start ? *start : FmtXY{};
  if (!start) {
    const int64_t last = DDM_SigPlace_TmpGetLastPoint(ctx, route, farEnd->x, farEnd->y);
    // The point comes packed with x in the low 32 bits and y in the high 32: 0x0000000500000003 is
    // x 3, y 5.
    from = {int32_t(uint32_t(uint64_t(last))), int32_t(uint32_t(uint64_t(last) >> 32))};
  }
  // Nothing is left to hold; the error stays 0, which tells this null from a via failure.
  if (from.x == farEnd->x && from.y == farEnd->y) return nullptr;

  SigPlaceTmpItem item{};
  item.type = pick.rats ? kPlaceItemRats : kPlaceItemLine;
  item.number = pick.rats ? pick.rats->lineNo : pick.string->lineNo;
  item.level = pick.rats ? pick.rats->level : pick.string->level;
  item.net = -1;
  item.physNet = -1;
  item.u.line = {from.x, from.y, farEnd->x, farEnd->y, 0, {}};
  SigPlaceTmp* hold = DDM_SigPlace_TmpStart(ctx);
  SigPlaceTmp* grown = hold ? DDM_SigPlace_TmpAppendItem(ctx, hold, &item, view) : nullptr;
  if (!grown) {
    // A failed append returns null, so the buffer started above is still this function's to end.
    if (hold) DDM_SigPlace_TmpEnd(ctx, hold);
    return nullptr;
  }
  hold = grown;
  // A rats line leaves before the length is set and before levels are compared, so its reported
  // length is 0.
  if (pick.rats) return hold;
  len = ItemLength(item);

  // The names imply no order: a route ending on level 5 with a picked string on level 2 gives low
  // 5 and high 2.
  const int16_t low = DDM_SigPlace_TmpGetLastLineLev(ctx, route), high = item.level;
  if (low <= 0) return hold;
  if (DDM_SigPlace_TmpGetLastDataType(ctx, route) == kPlaceItemVia) {
    // This changes the route's own last item, not the hold buffer, which is returned whatever the
    // error.
    err = FitLastVia(ctx, view, SigPlaceTmpItems(route)[route->count - 1], from, net, low, high, rtCheck);
    return hold;
  }
  if (high == low) return hold;
  int result = 0;
  SigPlaceTmp* withVia = DDM_SigPlace_TmpAddVia2(ctx, view, hold, high, low, from.x, from.y, net, physNet, routeFlag,
                                                 &result, rtCheck);
  // A buffer returned with a negative result still counts as a failure and is freed below.
  if (withVia && result >= 0) return withVia;
  // The caller gets nothing to free: the hold line is taken off the screen.
  err = kHoldViaUnusable;
  int32_t freed = 0;
  DDM_Makeup_FreeHoryuuLine(ctx, view, withVia ? withVia : hold, 1, &freed);
  return nullptr;
}

int DDM_Makeup_FreeHoryuuLine(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* hold, int erase, int32_t* length) {
  int32_t sum = 0;
  if (hold) {
    for (int32_t i = 0; i < hold->count; ++i) {
      SigPlaceTmpItem& it = SigPlaceTmpItems(hold)[i];
      if (erase == 1)
        it.flags |= kPlaceItemErased;
      else
        it.flags &= ~kPlaceItemErased;
      // Painting comes before the buffer is ended because the items live inside it. Lines of 100
      // and 50 with a via between them sum to 150.
      SigPlaceTmpPaint(ctx, view, it, SigPlaceTmpPaintCode(it.type));
      if (it.type == kPlaceItemLine) sum += ItemLength(it);
    }
  }
  if (length) *length = sum;
  return hold ? DDM_SigPlace_TmpEnd(ctx, hold) : 1;
}

int DDM_SigLineWorkData_SetStatus(DDMContext*, int flag1, int flag2, SigPlaceTmp* buffer) {
  for (int32_t i = 0; buffer && i < buffer->count; ++i) {
    SigPlaceTmpItem& it = SigPlaceTmpItems(buffer)[i];
    if (it.type != kPlaceItemLine) continue;
    // Each bit is written both ways: flag1 1 with flag2 0 selects a line and also unhides it.
    it.flags = flag1 ? it.flags | kPlaceItemSelected : it.flags & ~kPlaceItemSelected;
    it.flags = flag2 ? it.flags | kPlaceItemHidden : it.flags & ~kPlaceItemHidden;
  }
  return 1;
}
