// Plane enumeration and the temporary plane display (see the header).
#include "core/db/planes/plane_walk.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/tables/work_list.h"

namespace {

constexpr int kLevelPageList = 2;

// A null page is passed over, and a level below 1 accepts planes of any level.
bool IsWantedPlane(const DataPH* h, int16_t level) {
  return h && h->dataCode == kPageCodePlanePage && !(h->status & kPlanePageDeleted) &&
         (level < 1 || h->key[0].value == level);
}

}  // namespace

SelectObj* DDM_GetNextPlaneData(DDMContext* ctx, SelCondition* cond) {
  if (!ctx || !cond) return nullptr;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  int32_t levelPages = root ? std::max(root->lists[kLevelPageList].count, 0) : 0;
  int32_t from = std::max(cond->cursor[0], 0);
  for (int32_t li = from; li < levelPages; ++li) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, kLevelPageList, li)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    int32_t entries = FigLevelPageEntryCount(lp);
    // cursor[1] belongs to the level page the walk resumes on; later level pages start at entry 0.
    for (int32_t pi = li == from ? std::max(cond->cursor[1], 0) : 0; pi < entries; ++pi) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (!IsWantedPlane(h, cond->level)) continue;
      SelectObj* sel =
          DDM_SelectObj_AddData(ctx, nullptr, 0, static_cast<int32_t>(h->pageNo), 0, 0, 0, 0, 0, 0, 0, 0, 0);
      // The cursor has not moved yet, so a later call meets the same plane again.
      if (!sel) return nullptr;
      cond->currentPage = lp;
      cond->cursor[0] = li;
      // A plane found at entry 4 of level page 2 leaves the cursor at 2, 5.
      cond->cursor[1] = pi + 1;
      std::fill(cond->cursor + 2, cond->cursor + 6, 0);
      return sel;
    }
  }
  // Parks the cursor behind the last level page; while the list stays the same, another call ends
  // at once.
  cond->cursor[0] = levelPages;
  return nullptr;
}

FigTmpDispList* DDM_FigPlane_TmpDispStart(DDMContext* ctx) {
  auto* list = static_cast<FigTmpDispList*>(MemAlloc(ctx->owner, sizeof(FigTmpDispList), "DDM_FigPlane_TmpDispStart"));
  if (!list) return nullptr;
  int32_t slot = WRK_AppendData(ctx, list);
  if (slot == 0) {  // an entry the work list does not hold would never be drawn nor freed
    MemFree(ctx->owner, list, "DDM_FigPlane_TmpDispStart");
    return nullptr;
  }
  // Kept in the entry because DDM_FigPlace_TmpDispEnd takes the slot from there.
  list->slot = slot;
  WRK_SetKind(ctx, slot, kWorkKindPlane);
  list->count = 0;
  return list;
}

int DDM_FigPlace_TmpDispEnd(DDMContext* ctx, FigTmpDispList* list) {
  // The work list is left alone here, but ctx must still be valid, since its owner is read.
  if (!list) return MemFree(ctx->owner, nullptr, "DDM_FigPlace_TmpDispEnd");
  // Must come before the free: the slot is read from the entry, and the work list must not keep a
  // pointer to freed memory.
  WRK_DeleteData(ctx, list->slot);
  return MemFree(ctx->owner, list, "DDM_FigPlace_TmpDispEnd");
}
