/*
 * Finds the root page and the table page list, trying the context's cache before opening them, and
 * answers whether given page codes are listed and whether a level page is to be walked.
 */
#include "core/display/page_walk.h"

#include "core/db/store/table_page_list.h"
#include "core/display/draw_tools.h"

PCBInfData* DDM_FindRootPage(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (!DDM_GetCachedPage(ctx, kDdmPCBInfData) && !DAM_OpenPage(ctx->dam, kDamRoot, kPageCodePCBInf)) return nullptr;
  return DDM_Open_PCBInfData(ctx);
}

TablePageList* DDM_FindTablePageList(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (!DDM_GetCachedPage(ctx, kDdmTablePageList) && !DAM_OpenPage(ctx->dam, kDamTables, kPageCodeTablePageList))
    return nullptr;
  return DDM_Open_TablePageList(ctx);
}

bool DDM_TablesListed(DDMContext* ctx, TablePageList* list, const uint32_t* codes, size_t n) {
  uint64_t found = 0;
  for (int32_t i = 0, count = DDM_TablePageList_Count(list); i < count; ++i) {
    const DAMPageNo no = TablePageListEntries(list)[i];
    const DataPH* page = no ? dAM_GetPage(ctx->dam, no) : nullptr;
    if (!page) continue;
    for (size_t k = 0; k < n && k < 64; ++k)
      if (page->dataCode == codes[k]) found |= uint64_t{1} << k;
  }
  // Each code found sets its own bit, so three codes need the mask 7. Shifting by 64 is undefined,
  // hence the separate all-ones case.
  return found == (n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
}

void DDM_LevelWalkLevel(DDMContext* ctx, LevelPage* lp, bool ignore, bool repair, bool* walk) {
  *walk = true;
  if (ignore) return;
  // Repair writes to the page itself: a level of 1200 becomes 0, which is then walked.
  if (repair && (lp->level > 1000 || lp->level < 0)) lp->level = 0;
  *walk = lp->level == 0 || DDM_IsLevelDisp(ctx, lp->level);
}
