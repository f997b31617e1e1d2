// Table pages by page code: the lookups and the creation step that every
// small settings page of a design shares.
//
// NOTES ON THE DESIGN
//
// (1) A lookup never creates a page; only the create step does, and it
//     registers what it creates or removes it again.
// (2) The list's count comes from design files; DDM_TablePageList_Count bounds
//     it by what the list page holds.
#include "core/db/pages/table_page_find_internal.h"

#include "core/db/store/table_page_list.h"

void* PGS_NextTablePage(DDMContext* ctx, uint32_t pageCode, int32_t* pos) {
  TablePageList* list = ctx ? DDM_Open_TablePageList(ctx) : nullptr;
  if (!list || !pos) return nullptr;
  int32_t n = DDM_TablePageList_Count(list);
  while (*pos >= 0 && *pos < n) {
    DataPH* p = dAM_GetPage(ctx->dam, TablePageListEntries(list)[(*pos)++]);
    if (p && p->dataCode == pageCode) return DAM_GetPageData(p);
  }
  return nullptr;
}

void* PGS_FindTablePage(DDMContext* ctx, uint32_t pageCode) {
  int32_t pos = 0;
  return PGS_NextTablePage(ctx, pageCode, &pos);
}

void* PGS_OpenCachedTable(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, bool asHeader,
                          uint32_t minDataBytes) {
  if (!ctx) return nullptr;
  if (void* cached = DDM_GetCachedPage(ctx, slot)) return cached;
  void* data = PGS_FindTablePage(ctx, pageCode);
  if (data && PGS_DataBytes(data) < minDataBytes) data = DAM_ReSizePage(ctx->dam, data, minDataBytes, nullptr);
  if (!data) return nullptr;
  void* handle = asHeader ? static_cast<void*>(DAM_GetPageHeader(data)) : data;
  return DDM_SetCachedPage(ctx, slot, handle, asHeader);
}

void* PGS_CreateTablePage(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, uint32_t dataBytes, bool asHeader,
                          void (*fill)(void* data, void* arg), void* arg) {
  if (!ctx) return nullptr;
  void* data = DAM_CreatePage(ctx->dam, kDamTables, pageCode, dataBytes);
  if (!data) return nullptr;
  if (fill) fill(data, arg);
  if (!DDM_TablePageList_Add(ctx, data)) {
    DAM_DeletePage(ctx->dam, DAM_GetPageNo(ctx->dam, data));
    return nullptr;
  }
  // Registering may have moved the list, never this page.
  DDM_SetCachedPage(ctx, slot, asHeader ? static_cast<void*>(DAM_GetPageHeader(data)) : data, asHeader);
  return data;
}

uint32_t PGS_DataBytes(const void* data) {
  if (!data) return 0;
  uint32_t size = DAM_GetPageHeader(data)->pageSize;
  return size > kDataPHBytes ? size - kDataPHBytes : 0;
}
