/*
 * Fills the table of bundle operations with adapters over the core's DDM_Bundle calls, so that
 * callers hold end objects and routes as untyped pointers. CatchChain does more than forward: it
 * hands two picks to the core, then rebuilds the marks and the caller's list from the chain that
 * comes back.
 */
#include "editor/edit/bundle_ops.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/bundle_ops.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/bundle_edit.h"
#include "editor/figure/fig_by_flag.h"

namespace {

// The cast is unchecked, so o must be an object from makeEndObject.
BundleTanObj* Ends(void* o) { return static_cast<BundleTanObj*>(o); }

// The chain between the picked lines (list entries 0 and 1; one entry when
// one line was picked twice). On success exactly the chain's lines and vias
// carry the mark and the list holds its lines.
int CatchChain(DDMContext* ctx, plat::Hwnd view, uint32_t mark, int withVias, int32_t* count, PdlChainItem** list) {
  if (!count || !list || !*list || *count < 1) return 0;
  auto* chain = static_cast<BundleChainRec*>(MemAlloc(view, 2 * sizeof(BundleChainRec), "BundleOps"));
  if (!chain) return 0;
  for (int i = 0; i < 2; ++i) {
    // With *count 1 both entries come from list[0]; with more, entries 0 and 1 are used.
    const by_flag::Found f = (*list)[*count > 1 ? i : 0].at;
    chain[i] = {kKindFigLines, f.serial, f.index, {0, 0}};
  }
  int32_t n = 2;
  // n and chain go in by address, so the loop and the free below use them as the call leaves them.
  int ok = DDM_Bundle_CatchChainViaLine(ctx, view, mark, withVias, &n, &chain);
  if (ok) {
    // Old marks go first, or a marked line outside the chain would keep its mark.
    PdlClearStatus(mark);
    PdvClearStatus(mark);
    int32_t lines = 0;
    for (int32_t i = 0; i < n && ok; ++i) {
      DataPH* p = dam_GetDataInPage(chain[i].kind, chain[i].serial);
      if (!p || chain[i].index >= dam_Get_cnt_of_DataPH(p)) continue;
      static_cast<QNFigRec*>(DAM_GetPageData(p))[chain[i].index].status |= mark;
      if (chain[i].kind != kKindFigLines) continue;
      // The list is rewritten from entry 0, its picks being already copied into chain. A null
      // result ends the loop with ok 0, and *count then gives the entries written so far.
      PdlChainItem* grown = PdlChainPut(*list, lines, by_flag::Found{chain[i].serial, chain[i].index});
      if (grown) *list = grown, ++lines;
      else ok = 0;
    }
    *count = lines;
  }
  MemFree(view, chain, "BundleOps");
  return ok;
}

}  // namespace

// Filled by position: the entries must keep the field order of BundleOps.
BundleOps gBundleOps{
    [](DDMContext* ctx, plat::Hwnd view, uint32_t mark, int32_t n, const FmtXY* points) -> int {
      return DDM_Bundle_CatchLineInTakaku(ctx, view, mark, 3, 0, n, points);
    },
    [](DDMContext* ctx, plat::Hwnd view, int fromArea, uint32_t mark) -> void* {
      return DDM_Bundle_MakeTanObj(ctx, view, fromArea, mark);
    },
    CatchChain,
    [](DDMContext* ctx, plat::Hwnd view, uint32_t mark, int* error) -> void* {
      return DDM_Bundle_CatchRouteLine(ctx, view, mark, error);
    },
    [](DDMContext* ctx, void*, uint32_t mark, int mode) { return DDM_Bundle_LineTaperCheck(ctx, mark, mode); },
    [](DDMContext* ctx, void* route, uint32_t mark) {
      return DDM_Bundle_CDelete(ctx, static_cast<BundleRouteObj*>(route), mark);
    },
    [](DDMContext* ctx, uint32_t mark) {
      DDM_Bundle_CDeleteOback(ctx, mark);
      return 1;
    },
    [](DDMContext* ctx, void* ends, uint32_t mark, int32_t dx, int32_t dy, int* error) {
      return DDM_Bundle_CheckMoveVia(ctx, Ends(ends), mark, dx, dy, error);
    },
    [](DDMContext* ctx, void* ends, uint32_t mark, int32_t dx, int32_t dy) {
      return DDM_Bundle_CheckRubberLine(ctx, Ends(ends), mark, dx, dy);
    },
    [](DDMContext* ctx, void*, uint32_t mark, int32_t dx, int32_t dy) {
      return DDM_Bundle_MoveRubberLine(ctx, mark, dx, dy);
    },
    [](DDMContext* ctx, int32_t dx, int32_t dy) {
      DDM_Bundle_ObackRubberLine(ctx, dx, dy);
      return 1;
    },
    [](void* object) { MemFree(nullptr, object, "BundleOps"); },
};
