/*
 * Catches what a taper command will work on. The line and via catches first clear the old work
 * marks, then share one walk over the nets: a page function marks the segments or vias in the box,
 * and the walk sums the hits and sets the nets' caught mark. The via pass-through and pad test
 * decide per record, and a redraw routine later reads the same work mark to show the caught vias
 * as picked. Pins are not marked but searched one at a time, through a cursor kept in the
 * environment table and a process-wide first hit, so each search depends on the one before.
 */
#include "core/editops/taper_box_catch.h"

#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/work_file_internal.h"
#include "core/editops/sig_box_marks.h"
#include "core/editops/sig_taper_common_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/net_group_display.h"
#include "core/nets/pin_figure_pages.h"
#include "core/nets/pin_hit.h"
#include "core/nets/sig_taper_marks.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kViaDisplaySlots = 6;
constexpr uint32_t kSkipStatus = kSigStsDeleted | kSigStsHidden | kSigStsInUse;
constexpr uint32_t kPinDeleted = 0x80000000u, kPinInUse = 0x40000000u, kPinHeld = 0x20000000u;

// The walk of the line and via catches: clears each visited net's caught
// mark, adds what catchPage finds in its pages of the code, then marks the
// net when the running total is above 0.
template <typename CatchPage>
int32_t CatchNets(DDMContext* ctx, uint32_t pageCode, bool lockedToo, CatchPage catchPage) {
  // The total runs over all nets and is not reset per net. With hits of 0, 2 and 0 in three nets,
  // the first stays unmarked and the other two are marked.
  int32_t total = 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    // A locked net passed over here also keeps the caught mark it had, since the clearing comes
    // after this test.
    if (!grp || (!lockedToo && (grp->status & kNetGrpLocked))) continue;
    grp->status &= ~kNetGrpEditMark;
    for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, pageCode)) total += catchPage(page);
    // As the catch has always done: once a net had a hit, every net walked
    // after it is marked too.
    if (total > 0) grp->status |= kNetGrpEditMark;
  }
  return total;
}

int32_t CatchLines(DDMContext* ctx, const PanelValues& pv, bool lockedToo, int32_t x1, int32_t y1, int32_t x2,
                   int32_t y2, int32_t mx, int32_t my, int32_t lineNo) {
  if (!ctx) return 0;
  // Has to run before the walk: the page catch skips locked nets, filtered lines and hidden
  // levels, so marks from an earlier catch would otherwise stay on them.
  DDM_SigData_WorkBitClear(ctx, kPageCodeSigString);
  return CatchNets(ctx, kPageCodeSigString, lockedToo, [&](void* page) {
    return DDM_SigData_BoxCatch_LinePage(ctx, pv, page, x1, y1, x2, y2, mx, my, kSigPtMarkWork, lineNo);
  });
}

// A pin remembered by its place, page number and record index, not by pointer. The place means
// something only within one generation of the store, so the generation is kept with it.
struct PinMark {
  DAMPageNo page = 0;
  int32_t index = -1;
  uint64_t generation = 0;  // of the store it was taken in: dropped when it is cleared
};
PinMark g_pinFirstHit;  // the remembered first hit of the taper pin search

// Whether one pin can be a hit. The net test applies only when both numbers are above 0, so a pin
// without a net passes for every net asked. Kind 1 reads one point, kind 4 reads two, so the
// caller's array must be that long.
bool PinQualifies(DDMContext* ctx, const PanelValues& pv, const QNFigRec& pin, int32_t netNo, int16_t level,
                  int skipHeld, int testKind, const FmtXY* points) {
  const uint32_t forbidden = kPinDeleted | kPinInUse | (skipHeld ? kPinHeld : 0u);
  if (pin.status & forbidden) return false;
  if (pin.lgNet > 0 && netNo > 0 && pin.lgNet != netNo) return false;
  if (!TaperViaFilterPasses(ctx, pv, pin.tableNo)) return false;
  if (testKind == 1) return pDP_PointOnPin(level, points[0], &pin) > 0;
  if (testKind == 4) return pDP_PinInBox(level, 2, points, &pin) != 0;
  return true;
}

}  // namespace

// A filter number below 1 lets every row pass, even one missing from the table. With a defined via
// set, the row must exist, because its defined-via number is what gets compared.
bool TaperViaFilterPasses(DDMContext* ctx, const PanelValues& pv, int32_t viaNo) {
  if (pv.numberingKind == 0) return pv.viaNo < 1 || viaNo == pv.viaNo;
  if (pv.defViaNo < 1) return true;
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(TVT_Of(ctx), viaNo);
  return row && TVT_Get_DefViaNo(row) == pv.defViaNo;
}

int32_t DDM_SigData_BoxCatch_Line(DDMContext* ctx, PanelValues pv, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int32_t marginX, int32_t marginY, int32_t lineNo) {
  return CatchLines(ctx, pv, false, x1, y1, x2, y2, marginX, marginY, lineNo);
}

int32_t DDM_SigData_BoxCatch_Line_WithLock(DDMContext* ctx, PanelValues pv, int32_t x1, int32_t y1, int32_t x2,
                                           int32_t y2, int32_t marginX, int32_t marginY, int32_t lineNo) {
  return CatchLines(ctx, pv, true, x1, y1, x2, y2, marginX, marginY, lineNo);
}

int32_t DDM_SigData_BoxCatch_LinePage(DDMContext* ctx, PanelValues, void* page, int32_t x1, int32_t y1, int32_t x2,
                                      int32_t y2, int32_t marginX, int32_t marginY, uint16_t bits, int32_t lineNo) {
  if (!ctx || !page) return 0;
  int32_t caught = 0;
  ForEachStringOf(ctx, page, [&](SigStringData* s) {
    // Returning false carries the string walk on to the next string, both here and after marking.
    if ((s->status & kSkipStatus) || (lineNo > 0 && s->lineNo != lineNo) || SigLevelHidden(ctx, s->level)) return false;
    // The full width widens the box, not half of it; at least 1.
    int32_t widen = TLL_Get_ZLinWidth(TLL_Of(ctx), s->lineNo);
    // Widths of 0 and 1 both give 1, while 2 and above stay as they are. A width of 200 with a
    // margin of 50 grows the box by 250 on each side.
    if (widen / 2 < 1) widen = 1;
    caught += DDM_SigString_BoxMarkPoints(ctx, s, x1, y1, x2, y2, marginX + widen, marginY + widen, bits);
    return false;
  });
  return caught;
}

int32_t DDM_SigData_BoxCatch_Via(DDMContext* ctx, PanelValues pv, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!ctx) return 0;
  DDM_SigData_WorkBitClear(ctx, kPageCodeSigVia);
  return CatchNets(ctx, kPageCodeSigVia, true, [&](void* page) {
    return DDM_SigData_BoxCatch_ViaPage(ctx, pv, page, x1, y1, x2, y2, kSigPtMarkWork);
  });
}

int32_t DDM_SigData_BoxCatch_ViaPage(DDMContext* ctx, PanelValues pv, void* page, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2, uint32_t bits) {
  if (!ctx || !page) return 0;
  int32_t caught = 0;
  for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
    auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, i));
    // The first slot that is not a via ends the page, whereas a skipped or filtered via only moves
    // on to the next slot.
    if (!via || via->kind != kSigKindVia) break;
    // A via passed over here keeps the bits it came with; only one tested and missed has them
    // cleared. The whole-design catch therefore clears all work marks beforehand.
    if ((via->status & kSkipStatus) || !TaperViaFilterPasses(ctx, pv, via->viaNo)) continue;
    if (DDM_SigData_ViaPadInBox(ctx, via, x1, y1, x2, y2)) {
      via->status |= bits;
      ++caught;
    } else {
      via->status &= ~bits;
    }
  }
  return caught;
}

int DDM_SigData_ViaPadInBox(DDMContext* ctx, const SigVia* via, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!via) return 0;
  LtrbRect box{};
  UpdateRect_pnt(&box, x1, y1, x1, y1, x2, y2);
  void* vias = TVT_Of(ctx);
  DataPH* levels = TLV_Of(ctx);
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, via->viaNo);
  if (!row || !levels) return 0;
  // One display level with a touching pad is enough. Slots without a level, levels without a via
  // layer and layers without a usable aperture are passed over, so a via with no pad on any of
  // them is never caught.
  for (int32_t slot = 0; slot < kViaDisplaySlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level < 1) continue;
    const int32_t layer = TLV_GetViaLayerIdx(levels, level);
    if (layer < 1) continue;
    // With an outer width of 300 and a centre at (1000, 1000), the square runs from 700 to 1300
    // both ways, twice the pad's own size.
    const int32_t w = ApertureOuterWidthX(ctx, TVT_Get_AptNo(row, layer));
    if (w < 1) continue;
    // The square reaches the full outer width from the centre.
    const LtrbRect pad{via->x - w, via->y + w, via->x + w, via->y - w};  // top is the larger y
    if (!IsSeparateRect(pad, box)) return 1;
  }
  return 0;
}

int DDM_SigViaCripDataInuse(DDMContext* ctx, plat::Hwnd view, int inUse, int erase, int redraw, int eraseFirst) {
  if (!ctx) return 0;
  const bool whole = ForEachViaRecord(ctx, [&](NetGrpData* grp, SigVia* via) {
    if (!(via->status & kSigPtMarkWork)) return false;
    if (inUse)
      via->status |= kSigStsInUse;
    else
      via->status &= ~kSigStsInUse;
    const int32_t netNo = grp->netNo;
    // The old image is drawn away with the hidden mark set and net 0, before the final state is
    // written. The mark set here is temporary: the erase argument decides it just below.
    if (redraw && eraseFirst) {
      via->status |= kSigStsHidden;
      DDM_DspNetGrpData(ctx, view, via, 0, 0, 0);
    }
    if (erase)
      via->status |= kSigStsHidden;
    else
      via->status &= ~kSigStsHidden;
    if (redraw) DDM_DspNetGrpData(ctx, view, via, 0, 0, netNo);
    return false;
  });
  return whole ? 1 : 0;
}

// Tries the via display levels in slot order and returns the first hit. Each search is called with
// restart, which forgets the remembered first hit but leaves the cursor where the last hit put it.
QNFigRec* DDM_SigTaperPinCatch(DDMContext* ctx, PanelValues pv, int32_t netNo, int16_t level, FmtXY point,
                               void** pinPage) {
  if (!ctx) return nullptr;
  void* vias = TVT_Of(ctx);
  for (int32_t slot = 0; slot < kViaDisplaySlots; ++slot) {
    const int16_t at = TVT_Get_QNVia_DspLevel(vias, slot);
    if (at < 1 || (level > 0 && at != level)) continue;
    if (QNFigRec* pin = DDM_SigTaper_PinSearch(ctx, pv, netNo, 1, at, 1, 1, &point, pinPage)) return pin;
  }
  return nullptr;
}

QNFigRec* DDM_SigTaper_PinSearch(DDMContext* ctx, PanelValues pv, int32_t netNo, int restart, int16_t level,
                                 int skipHeld, int testKind, const FmtXY* points, void** pinPage) {
  if (!ctx || !points) return nullptr;
  EnvSearchCursor* cur = ENV_GetPdppinSearchPointer(DDM_Open_EnvironTable(ctx));
  // A first hit from another generation of the store could name a different pin by now, so it is
  // dropped even without restart.
  if (restart || g_pinFirstHit.generation != WPS_Generation()) g_pinFirstHit = PinMark{};
  const std::vector<DAMPageNo> pages = PinFigurePageList(ctx);
  size_t p = 0;
  int32_t i = 0;
  if (cur && !IsPagenoEmpty(cur->page))
    for (size_t k = 0; k < pages.size(); ++k)
      if (pages[k] == cur->page) p = k, i = cur->index + 1;
  // The first pass runs from the cursor to the last page, the second over all pins from the start.
  // With one page of four pins and the cursor on index 1, the order is 2, 3, then 0, 1, 2, 3, so a
  // lone matching pin is found again.
  for (int pass = 0; pass < 2; ++pass, p = 0, i = 0) {
    if (pass == 1 && cur) *cur = EnvSearchCursor{};
    for (; p < pages.size(); ++p, i = 0) {
      void* page = DAM_GetPage(ctx->dam, pages[p]);
      for (const int32_t n = page ? PinRecCount(ctx, page) : 0; i < n; ++i) {
        auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
        if (!pin || !PinQualifies(ctx, pv, *pin, netNo, level, skipHeld, testKind, points)) continue;
        // Tested before the cursor is moved, and only without restart: meeting the first hit again
        // means the round is complete.
        if (!restart && g_pinFirstHit.index == i && g_pinFirstHit.page == pages[p]) return nullptr;
        if (cur) *cur = EnvSearchCursor{pages[p], i};
        if (restart) g_pinFirstHit = PinMark{pages[p], i, WPS_Generation()};
        if (pinPage) *pinPage = page;
        return pin;
      }
    }
  }
  return nullptr;
}
