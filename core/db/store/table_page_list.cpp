// The table-page list of a design: finding, creating and growing it.
//
// NOTES ON THE DESIGN
//
// (1) Entries are never reordered, and a page is listed once only: adding a
//     listed page changes nothing (the writer writes every entry, and a file
//     with a page twice is refused).
// (2) The list grows only under the database lock and keeps its page number;
//     every open context sees the moved page (the page store tells them).
// (3) Count and capacity come from design files: readers never go past the
//     entries the page really holds.
#include "core/db/store/table_page_list.h"
#include "core/db/store/table_page_find.h"

#include "core/db/store/db_lock.h"

namespace {
constexpr int64_t kHeadBytes = 8;

int64_t EntriesHeld(const TablePageList* list) {
  return (int64_t{DAM_GetPageHeader(list)->pageSize} - kDataPHBytes - kHeadBytes) / 4;
}
}  // namespace

TablePageList* DDM_Open_TablePageList(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (void* cached = DDM_GetCachedPage(ctx, kDdmTablePageList)) return static_cast<TablePageList*>(cached);
  void* page = DAM_OpenPage(ctx->dam, kDamTables, kPageCodeTablePageList);
  if (!page) {
    page = DAM_CreatePage(ctx->dam, kDamTables, kPageCodeTablePageList,
                          kHeadBytes + 4 * kTablePageListInitialCapacity);
    if (!page) return nullptr;
    static_cast<TablePageList*>(page)->capacity = kTablePageListInitialCapacity;
  }
  return static_cast<TablePageList*>(DDM_SetCachedPage(ctx, kDdmTablePageList, page, false));
}

int32_t DDM_TablePageList_Count(const TablePageList* list) {
  if (!list || list->count < 0) return 0;
  int64_t held = EntriesHeld(list);
  return static_cast<int32_t>(list->count < held ? list->count : held);
}

void* DDM_FindTablePage(DDMContext* ctx, uint32_t pageCode) {
  TablePageList* list = DDM_Open_TablePageList(ctx);
  if (!list) return nullptr;
  const int32_t n = DDM_TablePageList_Count(list);
  for (int32_t i = 0; i < n; ++i) {
    DataPH* p = dAM_GetPage(ctx->dam, TablePageListEntries(list)[i]);
    if (p && p->dataCode == pageCode) return DAM_GetPageData(p);
  }
  return nullptr;
}

int32_t DDM_TablePageList_Add(DDMContext* ctx, void* page) {
  if (!DDM_Open_TablePageList(ctx) || !page) return 0;
  DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
  DDM_LockGuard lock;
  TablePageList* list = DDM_Open_TablePageList(ctx);  // again: it may have moved meanwhile
  int64_t count = DDM_TablePageList_Count(list);  // a count beyond the page is not trusted
  for (int64_t i = 0; i < count; ++i) {
    if (TablePageListEntries(list)[i] == no) return list->count;  // listed already: written once
  }
  if (count >= list->capacity || count >= EntriesHeld(list)) {
    int64_t capacity = 2 * (list->capacity > count ? int64_t{list->capacity} : count);
    if (capacity < kTablePageListInitialCapacity) capacity = kTablePageListInitialCapacity;
    if (capacity > 0x1FFFFFF0) return 0;
    auto* grown = static_cast<TablePageList*>(
        DAM_ReSizePage(ctx->dam, list, static_cast<uint32_t>(kHeadBytes + 4 * capacity), nullptr));
    if (!grown) return 0;
    grown->capacity = static_cast<int32_t>(capacity);
    list = static_cast<TablePageList*>(DDM_SetCachedPage(ctx, kDdmTablePageList, grown, false));
  }
  TablePageListEntries(list)[count] = no;
  list->count = static_cast<int32_t>(count + 1);
  return list->count;
}
