// The figure pass: over the level pages of the fill's level and of level 0,
// figure lines, other fills and figure tapers, then figure vias with their
// holes.
#include "core/db/figures/fig_taper.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_pass_strings.h"
#include "core/void/passes/void_passes.h"

namespace {

constexpr int kRootLevelList = 2;

int32_t LevelPageCount(DDMContext* ctx) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  return root ? root->lists[kRootLevelList].count : 0;
}

LevelPage* LevelPageAt(DDMContext* ctx, int32_t j) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  DAMPageNo no = root ? DDM_PCBInf_GetEntry(root, kRootLevelList, j) : 0;
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeLevelPage) return nullptr;
  return static_cast<LevelPage*>(page);
}

// The entries a level page really holds.
int32_t LevelEntryCount(const LevelPage* lp) {
  int64_t room = (int64_t{DAM_GetPageHeader(lp)->pageSize} - kDataPHBytes - int64_t{sizeof(LevelPage)}) / 4;
  int32_t n = lp->count < lp->capacity ? lp->count : lp->capacity;
  return n < 0 ? 0 : int32_t(n < room ? n : room);
}

// Runs s = fn(s, page, code) over the data pages of every level page taking part,
// with the text and cancel check after every page; counts level pages when
// 'count'. Gives the set, null after a cancel.
template <typename Fn>
Nuris* LevelPageLoop(DDMContext* ctx, Nuris* s, int16_t level, VoidWork* w, bool count, Fn fn) {
  int32_t n = LevelPageCount(ctx);
  for (int32_t j = 0; j < n && s; ++j) {
    if (count) VoidStep(w);
    LevelPage* lp = LevelPageAt(ctx, j);
    if (!lp || (lp->level != level && lp->level != 0)) continue;
    int32_t m = LevelEntryCount(lp);
    for (int32_t k = 0; k < m && s; ++k) {
      lp = LevelPageAt(ctx, j);  // pages may move while the workers run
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

}  // namespace

Nuris* AutoVoidFigurePass(DDMContext* ctx, Nuris* start, int16_t level, const VoidSettings* vs, VoidWork* w,
                          PlanePageList** absorbed) {
  const MinMaxRect area = w->planeArea;
  Nuris* out = LevelPageLoop(ctx, start, level, w, true, [&](Nuris* s, void* page, uint32_t code) {
    if (code == kPageCodeFigLines && vs->lineClearance >= 0)
      return VoidMerge(ctx, w, VoidFigLinePage(ctx, s, VoidDistance(w, vs->lineClearance, kVoidLineFactor), area,
                                            nullptr, page, w));
    if (code == kPageCodePlanePage && vs->fillClearance >= 0) {
      int took = 0;
      Nuris* cut = VoidFillPage(ctx, s, VoidDistance(w, vs->fillClearance, kVoidLineFactor), area, nullptr, page,
                                true, w, &took);
      if (took && absorbed) *absorbed = PlanePageListAppend(*absorbed, PlanePageRef{DAM_GetPageNo(ctx->dam, page), nullptr});
      return VoidMerge(ctx, w, cut);
    }
    if (code == kPageCodeFigTaper && vs->lineClearance >= 0)
      return VoidMerge(ctx, w, VoidFigTaperPage(ctx, s, VoidDistance(w, vs->lineClearance, kVoidLineFactor), area,
                                             level, nullptr, page, w));
    return s;
  });
  return LevelPageLoop(ctx, out, level, w, false, [&](Nuris* s, void* page, uint32_t code) {
    if (code != kPageCodeFigVias) return s;
    if (vs->viaClearance >= 0)
      s = VoidMerge(ctx, w, VoidFigViaPads(ctx, s, VoidDistance(w, vs->viaClearance, kVoidPadFactor), area, level, page,
                                        true, w));
    if (s && vs->holeClearance >= 0)
      s = VoidMerge(ctx, w, VoidHoleRecords(ctx, s, VoidDistance(w, vs->holeClearance, kVoidPadFactor), area, level,
                                         page, w));
    return s;
  });
}
