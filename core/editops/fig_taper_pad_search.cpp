/*
 * Walks the pages of pin or via records for the next one that passes the status, net and number
 * filters and is hit by the given point or box. The two public searches fill a Search and hand it
 * to Run; the two catches call those searches once per via display level, each time as a restart.
 * Pins and vias share one cursor in the environment table, which says where to resume, while each
 * kind has its own first-hit record in the edit state, which says when a cycle is complete.
 */
#include "core/editops/fig_taper_pad_search.h"

#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_ops_state.h"
#include "core/editops/fig_taper_append_internal.h"
#include "core/nets/pin_hit.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kViaDisplaySlots = 6;

struct Search {
  DDMContext* ctx;
  int kind;
  EditOpsRecordAt* firstHit;
  int32_t numberKind, viaNo, defViaNo, netFilter;
  int16_t level;
  bool skipHeld;
  int hitType;
  int32_t n;
  const FmtXY* points;

  // The cheap status and net tests come first; the number test may have to open the via table.
  bool Qualifies(const QNFigRec& r) const {
    if (FigIsDeleted(r) || (r.status & kFigInUse) || (skipHeld && (r.status & kFigHeld))) return false;
    if (netFilter > 0 && r.lgNet != netFilter) return false;
    return FigTaperNumberPasses(ctx, r, numberKind, viaNo, defViaNo);
  }
  // Any hit type other than the two named ones accepts every qualifying record, without looking at
  // level or points. The named ones fail when points is null.
  bool Hit(const QNFigRec& r) const {
    if (hitType == kFigTaperPadAtPoint) return points && pDP_PointOnPin(level, points[0], &r) > 0;
    if (hitType == kFigTaperPadInBox) return points && pDP_PinInBox(level, n, points, &r) > 0;
    return true;
  }
};

// Example with hits at indices 2, 5 and 7 of one page and an empty cursor: a restarted call
// returns 2 and notes it as first hit, the next calls return 5 and 7, and the one after wraps
// round, meets 2 again and returns null. The cursor then still stands on 7, so a new restart goes
// on from 8 and wraps to 2.
QNFigRec* Run(const Search& s, int restart, DataPH** pageOut) {
  EnvironTable* env = s.ctx ? DDM_Open_EnvironTable(s.ctx) : nullptr;
  EnvSearchCursor* cursor = env ? ENV_GetPdppinSearchPointer(env) : nullptr;
  if (!cursor) return nullptr;
  // Only the first hit is forgotten, not the cursor, so a restart still moves on from the last
  // pick.
  if (restart) *s.firstHit = EditOpsRecordAt{};
  DataPH* page = cursor->page ? dAM_GetPage(s.ctx->dam, cursor->page) : nullptr;
  // Without a cursor page the walk begins at index 0 of the kind's first page.
  int32_t from = page ? cursor->index + 1 : 0;
  if (!page) page = dam_NextPage(nullptr, s.kind, 0, 0);
  // Round 0 covers what follows the cursor, round 1 all pages from the start. The second round
  // also reaches the cursor's own record, so a lone pad can be found again by a restarted search.
  for (int round = 0; round < 2; ++round) {
    for (; page; page = dam_NextPage(page, s.kind, 0, 0), from = 0) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = from, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
        // Tested before the filters, so the cycle ends here even if the first hit has since been
        // marked in use.
        if (s.firstHit->page == page->pageNo && s.firstHit->index == i) return nullptr;
        if (!s.Qualifies(recs[i]) || !s.Hit(recs[i])) continue;
        if (pageOut) *pageOut = page;
        if (restart) *s.firstHit = EditOpsRecordAt{page->pageNo, i};
        *cursor = EnvSearchCursor{page->pageNo, i};
        return &recs[i];
      }
    }
    page = dam_NextPage(nullptr, s.kind, 0, 0);
  }
  *cursor = EnvSearchCursor{};
  return nullptr;
}

// The first level with a hit wins. A level without one leaves the cursor empty, so the next level
// is searched from the first page. In-use and held records are passed over.
QNFigRec* Catch(DDMContext* ctx, bool pins, int32_t numberKind, int32_t viaNo, int32_t defViaNo, int32_t net,
                FmtXY p, DataPH** page) {
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  for (int32_t slot = 0; vias && slot < kViaDisplaySlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level <= 0) continue;
    QNFigRec* hit = pins ? DDM_FigTaperPinSearch(ctx, 0, 0, numberKind, viaNo, defViaNo, 0, 0, net, 1, level, 1,
                                                 kFigTaperPadAtPoint, 1, &p, page)
                         : DDM_FigTaperViaSearch(ctx, 0, 0, numberKind, viaNo, defViaNo, 0, 0, net, 1, level, 1,
                                                 kFigTaperPadAtPoint, 1, &p, page);
    if (hit) return hit;
  }
  return nullptr;
}

}  // namespace

bool FigTaperNumberPasses(DDMContext* ctx, const QNFigRec& r, int32_t numberKind, int32_t viaNo,
                          int32_t defViaNo) {
  // Kind 0 compares the record's table number directly. Other kinds look up its via table row and
  // compare the defined-via number found there; a record without a row fails, unless defViaNo is 0
  // or less, which accepts any.
  if (numberKind == 0) return viaNo <= 0 || r.tableNo == viaNo;
  if (defViaNo <= 0) return true;
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, r.tableNo) : nullptr;
  return row && TVT_Get_DefViaNo(row) == defViaNo;
}

QNFigRec* DDM_FigTaperPinSearch(DDMContext* ctx, int32_t, int32_t, int32_t numberKind, int32_t viaNo,
                                int32_t defViaNo, int32_t, int32_t, int32_t netFilter, int restart, int16_t level,
                                int skipHeld, int hitType, int32_t n, const FmtXY* points, DataPH** page) {
  // The initializers follow the field order of Search, so a field added or moved there must be
  // matched here and in the via search.
  const Search s{ctx, kKindSymPin, &EditOpsStateOf().firstPinHit, numberKind, viaNo, defViaNo, netFilter,
                 level, skipHeld != 0, hitType, n, points};
  return Run(s, restart, page);
}

QNFigRec* DDM_FigTaperViaSearch(DDMContext* ctx, int32_t, int32_t, int32_t numberKind, int32_t viaNo,
                                int32_t defViaNo, int32_t, int32_t, int32_t netFilter, int restart, int16_t level,
                                int skipHeld, int hitType, int32_t n, const FmtXY* points, DataPH** page) {
  const Search s{ctx, kKindFigVias, &EditOpsStateOf().firstViaHit, numberKind, viaNo, defViaNo, netFilter,
                 level, skipHeld != 0, hitType, n, points};
  return Run(s, restart, page);
}

QNFigRec* DDM_FigTaperPinCatch(DDMContext* ctx, int32_t, int32_t, int32_t numberKind, int32_t viaNo, int32_t defViaNo,
                               int32_t, int32_t, int32_t netFilter, FmtXY p, DataPH** page) {
  return Catch(ctx, true, numberKind, viaNo, defViaNo, netFilter, p, page);
}

QNFigRec* DDM_FigTaperViaCatch(DDMContext* ctx, int32_t, int32_t, int32_t numberKind, int32_t viaNo, int32_t defViaNo,
                               int32_t, int32_t, int32_t netFilter, FmtXY p, DataPH** page) {
  return Catch(ctx, false, numberKind, viaNo, defViaNo, netFilter, p, page);
}
