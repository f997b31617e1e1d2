/*
 * Finds placed-part pins one per call, by point, box, level or via, and marks the pins in a box.
 * The searches all run through Walk, which goes on after the pin held in the environment's cursor,
 * wraps round to the first page and stops at the first hit of the series. A series is one call
 * with restart set, then calls with 0 until null. The cursor is common to all searches, so another
 * search made during a series moves the place where it goes on.
 */
#include "editor/figure/pin_search.h"

#include <algorithm>

#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/nets/pin_hit.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/pin_marked.h"

namespace {

// A series' first pin, by page number and record index.
struct StartMark {
  DAMPageNo page = 0;
  // No record has index -1, so an unset mark never ends a walk.
  int32_t index = -1;
};
StartMark g_pinMark, g_viaFilterMark;
EnvSearchCursor g_noDesignCursor;  // while no environment table is open

// The cursor keeps a page number, not a pointer, so the page is looked up again at each call. When
// it is gone the result is null and Walk starts from the first page.
DataPH* PinPageByNo(DAMPageNo no) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 0, 0); p; p = dam_NextPage(p, kKindPartPins, 0, 0))
    if (p->pageNo == no) return p;
  return nullptr;
}

// From the pin after the environment's position to the end of the pins, then
// once more from the first; a series ends before its start mark. hit decides.
template <typename Hit>
QNFigRec* Walk(DDMContext* ctx, StartMark* mark, int restart, bool skipHeld, Hit hit, DataPH** out) {
  EnvironTable* env = ENV_Of(ctx ? ctx : DDM_SessionContext());
  EnvSearchCursor* cursor = env ? ENV_GetPdppinSearchPointer(env) : nullptr;
  if (!cursor) cursor = &g_noDesignCursor;
  // Only the mark is cleared, not the cursor: a new series starts after the last pin found, not at
  // the first pin.
  if (restart && mark) *mark = StartMark{};
  const uint32_t skip = kFigDeleted | kFigInUse | (skipHeld ? uint32_t{kFigHeld} : 0u);
  DataPH* page = cursor->page ? PinPageByNo(cursor->page) : nullptr;
  int32_t from = page ? cursor->index + 1 : 0;
  if (!page) page = dam_NextPage(nullptr, kKindPartPins, 0, 0);
  // With pins 0-4 on one page, 1 and 4 matching and the cursor at 2, the restarting call returns 4
  // and marks it, the next wraps round and returns 1, and the third passes 2 and 3, meets the mark
  // at 4 and returns null.
  for (int round = 0; round < 2; ++round) {
    for (; page; page = dam_NextPage(page, kKindPartPins, 0, 0), from = 0) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = from, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
        // Tested before the status, so the series still ends here if the caller has meanwhile set
        // a skipped bit on the marked pin.
        if (mark && mark->page == page->pageNo && mark->index == i) return nullptr;
        if ((recs[i].status & skip) || !hit(recs[i])) continue;
        if (out) *out = page;
        *cursor = EnvSearchCursor{page->pageNo, i};
        if (restart && mark) *mark = StartMark{page->pageNo, i};
        return &recs[i];
      }
    }
    page = dam_NextPage(nullptr, kKindPartPins, 0, 0), from = 0;
  }
  *cursor = EnvSearchCursor{};
  return nullptr;
}

// The via layer is a real layer of the board.
bool ViaLayerReal(int32_t row) {
  ViaLayerRec* rows = TVT_Get_TvtClass() ? TVT_Get_TvtViaLayerTbl(TVT_Get_TvtClass()) : nullptr;
  const ViaLayerRec* r = rows && row > 0 ? TVT_GetViaLayerRec(rows, row) : nullptr;
  return r && r->layer > 0;
}

bool AnyViaLayerReal() {
  for (int32_t row = 1; row < kViaLayerRows; ++row)
    if (ViaLayerReal(row)) return true;
  return false;
}

// Level 0 stands for no particular level, so one real via layer in any row is enough.
bool LevelViaLayerReal(int16_t level) {
  if (level == 0) return AnyViaLayerReal();
  DataPH* levels = TLV_Get_TlvClass();
  return levels && ViaLayerReal(TLV_GetViaLayerIdx(levels, level));
}

// Reads p[0] unconditionally, so n must be at least 1.
MinMaxRect BoundingBox(const FmtXY* p, int32_t n) {
  MinMaxRect r{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int32_t i = 1; i < n; ++i) {
    r.minx = std::min(r.minx, p[i].x), r.maxx = std::max(r.maxx, p[i].x);
    r.miny = std::min(r.miny, p[i].y), r.maxy = std::max(r.maxy, p[i].y);
  }
  return r;
}

MinMaxRect PadBox(DDMContext* ctx, const QNFigRec& pin) {
  FmtXY lo, hi;
  PdvPadBox(ctx, pin, &lo, &hi);
  return {lo.x, lo.y, hi.x, hi.y};
}
bool Holds(const MinMaxRect& r, FmtXY p) { return r.minx <= p.x && p.x <= r.maxx && r.miny <= p.y && p.y <= r.maxy; }
// Strict comparisons: boxes that share only an edge, such as x 0-10 and 10-20, do not meet,
// whereas Holds counts a point on the edge as inside.
bool Meet(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx < b.maxx && b.minx < a.maxx && a.miny < b.maxy && b.miny < a.maxy;
}

}  // namespace

QNFigRec* PdpPinSearch(DDMContext* ctx, int restart, int16_t level, int skipHeld, int32_t n, const FmtXY* points,
                       DataPH** page) {
  if (n > 0 && !points) return nullptr;
  // Decided once for the whole walk, as it does not depend on the pin. With it set, a pin missed
  // by the exact test still counts when its pad box holds the point or meets the box. For a box
  // the level plays no part in this choice.
  const bool landTest = n == 1 ? LevelViaLayerReal(level) : n == 4 && AnyViaLayerReal();
  const MinMaxRect box = n == 4 ? BoundingBox(points, 4) : MinMaxRect{};
  return Walk(ctx, &g_pinMark, restart, skipHeld != 0, [&](const QNFigRec& pin) {
    if (n == 1) return pDP_PointOnPin(level, points[0], &pin) > 0 || (landTest && Holds(PadBox(ctx, pin), points[0]));
    if (n == 4) return pDP_PinInBox(level, 4, points, &pin) != 0 || (landTest && Meet(PadBox(ctx, pin), box));
    // Reached when n is neither 1 nor 4: each pin that is not skipped then matches.
    return true;
  }, page);
}

QNFigRec* PdpPinSearchViaFilter(DDMContext* ctx, int restart, int16_t level, int skipHeld, int32_t n, int byDefVia,
                                int32_t viaNo, const FmtXY* points, DataPH** page) {
  if (n > 0 && !points) return nullptr;
  void* vias = TVT_Of(ctx);
  return Walk(ctx, &g_viaFilterMark, restart, skipHeld != 0, [&](const QNFigRec& pin) {
    if (viaNo > 0) {
      const QNViaTblRec* row = byDefVia && vias ? TVT_Get_QNViaTblRec(vias, pin.tableNo) : nullptr;
      // byDefVia compares the defined via number of the pin's table row, otherwise the row number
      // itself. A pin whose row cannot be had is rejected; a viaNo of 0 or less turns the filter
      // off.
      if (byDefVia ? !row || TVT_Get_DefViaNo(row) != viaNo : pin.tableNo != viaNo) return false;
    }
    if (n == 1) return pDP_PointOnPin(level, points[0], &pin) > 0;
    if (n == 4) return pDP_PinInBox(level, 4, points, &pin) != 0;
    return true;
  }, page);
}

QNFigRec* PdpPinSearchPoint(DDMContext* ctx, int32_t x, int32_t y, DataPH** page) {
  void* vias = TVT_Of(ctx);
  const FmtXY p{x, y};
  // Without a mark only a full walk with no hit gives null, so a lone pin under the point is found
  // again at every call. Display slots with level 0 or below are passed over, and without a via
  // table nothing matches.
  return Walk(ctx, nullptr, 0, true, [&](const QNFigRec& pin) {
    for (int slot = 0; vias && slot < kViaDispSlots; ++slot)
      if (const int16_t l = TVT_Get_QNVia_DspLevel(vias, slot); l > 0 && pDP_PointOnPin(l, p, &pin) > 0) return true;
    return false;
  }, page);
}

QNFigRec* PdpPinSearchOnLayer(DDMContext* ctx, int16_t level, int32_t x, int32_t y, DataPH** page) {
  const FmtXY p{x, y};
  if (level > 0) {
    void* vias = TVT_Of(ctx);
    if (!vias || TVT_ViaLayerTbl_LevelCheck(TVT_Get_TvtViaLayerTbl(vias), level) < 1) return nullptr;
  }
  // Restarts each time, so repeated calls step through pins lying on one another by way of the
  // cursor. This also replaces the mark of a PdpPinSearch series in progress.
  return PdpPinSearch(ctx, 1, level, 1, 1, &p, page);
}

int32_t PdpPinBoxMark(DDMContext* ctx, int clear, const MinMaxRect& box, uint32_t mask) {
  // Clears the mask on all pins, not just those in the box, and has to come before the marking or
  // it would undo it.
  if (clear) PdpPinClearStatus(mask);
  const FmtXY corners[4] = {{box.minx, box.miny}, {box.maxx, box.miny}, {box.maxx, box.maxy}, {box.minx, box.maxy}};
  int32_t n = 0;
  for (int restart = 1; QNFigRec* pin = PdpPinSearch(ctx, restart, 0, 1, 4, corners, nullptr); restart = 0)
    pin->status |= mask, ++n;
  return n;
}

int32_t PdpPinBoxMarkLevel(DDMContext* ctx, int clear, const MinMaxRect& box, uint32_t mask, int byDefVia,
                           int32_t viaNo) {
  if (clear) PdpPinClearStatus(mask);
  const FmtXY corners[4] = {{box.minx, box.miny}, {box.maxx, box.miny}, {box.maxx, box.maxy}, {box.minx, box.maxy}};
  int32_t n = 0;
  // Same walk as PdpPinBoxMark, but with the via filter and its own start mark; level 0 is passed,
  // so the choice rests on the box and the via.
  for (int restart = 1; QNFigRec* pin = PdpPinSearchViaFilter(ctx, restart, 0, 1, 4, byDefVia, viaNo, corners, nullptr);
       restart = 0)
    pin->status |= mask, ++n;
  return n;
}
