// Finding and making the class pages of the record kinds (figure lines,
// texts, vias, planes and their common settings).
//
// NOTES ON THE DESIGN
//
// (1) A class page is made only when the design has none of its code, so a
//     design read from a file keeps its stored settings.
// (2) A page made here is registered before it is cached; when registering
//     fails the page is deleted again, so the design never holds a class page
//     that a later search could not find.
#include "core/db/figures/class_page.h"

#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"

DataPH* FigOpenClassPage(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode) {
  return static_cast<DataPH*>(TBL_OpenTable(ctx, slot, pageCode, true));
}

DataPH* FigOpenOrCreateClassPage(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, uint32_t dataBytes,
                                 void (*defaults)(DDMContext* ctx, void* data)) {
  if (!ctx) return nullptr;
  if (DataPH* h = FigOpenClassPage(ctx, slot, pageCode)) return h;
  void* d = DAM_CreatePage(ctx->dam, kDamTables, pageCode, dataBytes);
  if (!d) return nullptr;
  defaults(ctx, d);
  if (!DDM_TablePageList_Add(ctx, d)) {
    DAM_DeletePage(ctx->dam, DAM_GetPageNo(ctx->dam, d));
    return nullptr;
  }
  DataPH* h = DAM_GetPageHeader(d);
  DDM_SetCachedPage(ctx, slot, h, true);
  return h;
}
