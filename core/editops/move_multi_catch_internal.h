// Shared steps of the multi-part move's catch: the running catch (area,
// object, flags, rectangle), the level-page walk that names each page's
// owner, the capped flash box of a via row, and the level states.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/editops/move_multi_obj.h"

// One catch in progress.
struct MoveCatchRun {
  DDMContext* ctx;
  MoveSymMultiObj* obj;
  int32_t count;
  const FmtXY* points;
  int32_t* errorFlag;
  int32_t* lockFlag;
  std::vector<int64_t> hiddenVias{};
  bool hiddenViasRead = false;

  bool Inside(int32_t x, int32_t y) const;
  void Grow(const LtrbRect& r);
  void GrowPoint(int32_t x, int32_t y) { Grow({x, y, x, y}); }
  // Appends (merge: ORs the kind into an equal entry) {kind, page, index,
  // point, owner}; false with the error flag set when the list cannot grow.
  bool Add(SelectObj** list, int32_t kind, DAMPageNo page, int32_t index, int32_t point, DAMPageNo owner,
           bool merge = false);
  // DDM_MoveSymMulti_HiddenViaCheck (0: a hidden via stands there) from the
  // hidden vias read once per catch; the vias do not change during it.
  int HiddenViaCheck(int32_t x, int32_t y);
  bool Lock() {
    *lockFlag = 1;
    return false;
  }
};

// The flash box of a via row on a level: the row's aperture there, its base
// size with each side capped at 30000. False without an aperture.
bool MoveFlashBox(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t* w, int32_t* h);
// The flash box of the via row at (cx, cy) holds (px, py), edges included.
bool MoveFlashHolds(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t cx, int32_t cy, int32_t px, int32_t py);

bool MoveLevelLocked(DDMContext* ctx, int16_t level);
bool MoveLevelShown(DDMContext* ctx, int16_t level);

// Calls fn(level page number, level, page header) for every page of the code
// listed by the level pages of the root's level list.
template <typename Fn>
void ForEachMoveLevelPage(DDMContext* ctx, uint32_t pageCode, Fn fn) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return;
  for (int32_t li = 0; li < std::max(root->lists[2].count, 0); ++li) {
    const DAMPageNo lpNo = DDM_PCBInf_GetEntry(root, 2, li);
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, lpNo));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t pi = 0; pi < FigLevelPageEntryCount(lp); ++pi) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (h && DAM_GetPageCode(DAM_GetPageData(h)) == pageCode) fn(lpNo, lp->level, h);
      lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, lpNo));
    }
    root = DDM_Open_PCBInfData(ctx);
  }
}

// The steps of the catch, in their order (each false when it fails).
bool DDM_MoveSymMulti_SymCatch(MoveCatchRun& run, int wholeMode);
bool DDM_MoveSymMulti_QnViaCatch(MoveCatchRun& run);
bool DDM_MoveSymMulti_SigViaCatch(MoveCatchRun& run);
bool DDM_MoveSymMulti_PlaneCatch(MoveCatchRun& run, int32_t* fillLimitFlag);
bool DDM_MoveSymMulti_SigCatch(MoveCatchRun& run);
bool DDM_MoveSymMulti_QnLineCatch(MoveCatchRun& run);
bool DDM_MoveSymMulti_TextCatch(MoveCatchRun& run);
