// The figure pass: over the level pages of the fill's level and of level 0,
// figure lines, other fills and figure tapers, then figure vias with their
// holes. With the index of a run of voids installed (void_figure_index.h),
// only the pages with something that can reach the fill are read.
#include "core/db/figures/fig_taper.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/void/bool_switch.h"
#include "core/void/passes/void_figure_index.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_pass_strings.h"
#include "core/void/passes/void_passes.h"

namespace {

// Runs s = fn(s, page, code) over the data pages of every level page taking part,
// with the text and cancel check after every page; counts level pages when
// 'count'. Gives the set, null after a cancel.
template <typename Fn>
Nuris* LevelPageLoop(DDMContext* ctx, Nuris* s, int16_t level, VoidWork* w, bool count, Fn fn) {
  int32_t n = VoidLevelPageCount(ctx);
  for (int32_t j = 0; j < n && s; ++j) {
    if (count) VoidStep(w);
    LevelPage* lp = VoidLevelPageOf(ctx, VoidLevelPageNo(ctx, j));
    if (!lp || (lp->level != level && lp->level != 0)) continue;
    int32_t m = VoidLevelEntryCount(lp);
    for (int32_t k = 0; k < m && s; ++k) {
      lp = VoidLevelPageOf(ctx, VoidLevelPageNo(ctx, j));  // pages may move while the workers run
      DAMPageNo no = DDM_LevelPage_GetEntry(lp, k);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page) continue;
      VoidText(w, kIdsVoidFigurePage, j + 1, n, k + 1, m);
      s = fn(s, page, DAM_GetPageCode(page));
      if (s) s = VoidCancelCheck(w, s);
    }
  }
  return s;
}

// The same walk over the pages an index lists: a page that nothing of which
// can reach the fill gets only what the walk of its records would have done
// there (its text, its cancel checks and the merges of a set it left as it
// was). Without a port those are all nothing once the set is settled, so the
// walk goes from page to page that can reach.
template <typename Fn, typename Far>
Nuris* IndexedLoop(DDMContext* ctx, Nuris* s, const VoidFigureWalk& walk, VoidWork* w, bool count, Fn fn, Far far) {
  const int32_t n = walk.levelPages;
  const bool told = w->progress != nullptr;
  size_t nextNear = 0;
  for (int32_t j = 0; j < n && s; ++j) {
    if (count) VoidStep(w);
    const int32_t first = walk.first[size_t(j)], end = walk.first[size_t(j) + 1];
    for (int32_t slot = first; slot < end && s; ++slot) {
      if (!told && VoidMergeSettled(w)) {
        while (nextNear < walk.near.size() && walk.near[nextNear] < slot) ++nextNear;
        if (nextNear == walk.near.size() || walk.near[nextNear] >= end) break;
        slot = walk.near[nextNear];
      }
      const DAMPageNo no = walk.pages[size_t(slot)];
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page) continue;
      VoidText(w, kIdsVoidFigurePage, j + 1, n, slot - first + 1, end - first);
      const uint32_t code = DAM_GetPageCode(page);
      s = walk.reaches[size_t(slot)] ? fn(s, page, code) : far(s, page, code);
      if (s) s = VoidCancelCheck(w, s);
    }
  }
  return s;
}

}  // namespace

Nuris* AutoVoidFigurePass(DDMContext* ctx, Nuris* start, int16_t level, const VoidSettings* vs, VoidWork* w,
                          PlanePageList** absorbed) {
  const MinMaxRect area = w->planeArea;
  const auto distance = [&](double clearance, double factor) {
    return clearance >= 0 ? VoidDistance(w, clearance, factor) : -1;
  };
  const VoidFigureReach reach{distance(vs->lineClearance, kVoidLineFactor),
                              distance(vs->fillClearance, kVoidLineFactor),
                              distance(vs->viaClearance, kVoidPadFactor), distance(vs->holeClearance, kVoidPadFactor)};
  const auto linesFillsTapers = [&](Nuris* s, void* page, uint32_t code) {
    if (code == kPageCodeFigLines && reach.line >= 0)
      return VoidMerge(ctx, w, VoidFigLinePage(ctx, s, reach.line, area, nullptr, page, w));
    if (code == kPageCodePlanePage && reach.fill >= 0) {
      int took = 0;
      Nuris* cut = VoidFillPage(ctx, s, reach.fill, area, nullptr, page, true, w, &took);
      if (took && absorbed) *absorbed = PlanePageListAppend(*absorbed, PlanePageRef{DAM_GetPageNo(ctx->dam, page), nullptr});
      return VoidMerge(ctx, w, cut);
    }
    if (code == kPageCodeFigTaper && reach.line >= 0)
      return VoidMerge(ctx, w, VoidFigTaperPage(ctx, s, reach.line, area, level, nullptr, page, w));
    return s;
  };
  const auto vias = [&](Nuris* s, void* page, uint32_t code) {
    if (code != kPageCodeFigVias) return s;
    if (reach.via >= 0) s = VoidMerge(ctx, w, VoidFigViaPads(ctx, s, reach.via, area, level, page, true, w));
    if (s && reach.hole >= 0) s = VoidMerge(ctx, w, VoidHoleRecords(ctx, s, reach.hole, area, level, page, w));
    return s;
  };
  VoidFigureWalk walk;
  if (VoidBoolPlain() || !VoidFigureIndexWalk(ctx, level, area, reach, &walk)) {
    Nuris* out = LevelPageLoop(ctx, start, level, w, true, linesFillsTapers);
    return LevelPageLoop(ctx, out, level, w, false, vias);
  }
  // Out of reach: the records cut nothing; a fill still asks for a cancel
  // where its walk would have.
  const auto linesFillsFar = [&](Nuris* s, void* page, uint32_t code) {
    if (code == kPageCodeFigLines && reach.line >= 0) return VoidMerge(ctx, w, s);
    if (code == kPageCodePlanePage && reach.fill >= 0)
      return VoidMerge(ctx, w, VoidFillPageOutOfReach(ctx, s, page, true, w));
    if (code == kPageCodeFigTaper) return linesFillsTapers(s, page, code);
    return s;
  };
  const auto viasFar = [&](Nuris* s, void*, uint32_t code) {
    if (code != kPageCodeFigVias) return s;
    if (reach.via >= 0) s = VoidMerge(ctx, w, s);
    if (s && reach.hole >= 0) s = VoidMerge(ctx, w, s);
    return s;
  };
  Nuris* out = IndexedLoop(ctx, start, walk, w, true, linesFillsTapers, linesFillsFar);
  return IndexedLoop(ctx, out, walk, w, false, vias, viasFar);
}
