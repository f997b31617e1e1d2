// The table-page list: the page (code 0x1000, DAM code 0) that records the
// page numbers of every table page of a design, in order of registration.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeTablePageList = 0x1000;
constexpr int32_t kTablePageListInitialCapacity = 32;

#pragma pack(push, 4)
// The page numbers (capacity entries) follow the two counts.
struct TablePageList {
  int32_t capacity;
  int32_t count;
};
#pragma pack(pop)
static_assert(offsetof(TablePageList, count) == 4);
static_assert(sizeof(TablePageList) == 8);

inline DAMPageNo* TablePageListEntries(TablePageList* list) { return reinterpret_cast<DAMPageNo*>(list + 1); }

// The design's list: cached, else found, else created (capacity 32, count 0).
QNT_API TablePageList* DDM_Open_TablePageList(DDMContext* ctx);
// Registers a table page (its data pointer), doubling the list under the
// database lock when full. The new count, or 0 for a null page or no room.
QNT_API int32_t DDM_TablePageList_Add(DDMContext* ctx, void* page);
// The number of list entries that can be read safely: the count, bounded by
// what the page holds (the list comes from design files).
QNT_API int32_t DDM_TablePageList_Count(const TablePageList* list);
