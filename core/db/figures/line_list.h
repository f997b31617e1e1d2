// Line lists: one heap block of an i32 capacity, an i32 count and then
// 'capacity' 62-byte entries, each a level followed by a figure record, so
// that an entry can be read, drawn or stored like a figure line, arc or via.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

#pragma pack(push, 1)
struct DDMLRec {
  int16_t level;
  QNFigRec body;
};
struct DDMLList {
  int32_t capacity;
  int32_t count;
  DDMLRec recs[1];  // capacity of them
};
#pragma pack(pop)
static_assert(sizeof(DDMLRec) == 62);
static_assert(offsetof(DDMLList, recs) == 8);

inline constexpr int32_t kDdmlFirstCapacity = 10;

// Appends a copy of rec to the list (a new one of capacity 10 when null),
// doubling the capacity when full; the list, which may have moved, or null
// (the old list freed) when the heap fails.
QNT_API DDMLList* DDML_Append(DDMLList* list, const DDMLRec& rec);
// The entries a list may be read for: its count within 0..capacity.
QNT_API int32_t DDML_Count(const DDMLList* list);
