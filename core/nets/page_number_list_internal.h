// The list of page numbers behind the fixed head of a net group or a part
// page: its capacity and count words sit in the head, the list follows it.
// The list grows by doubling under the database lock; the page keeps its
// number and moves, so callers continue with the address handed back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"

struct PageNumberList {
  uint32_t pageCode;
  size_t listOffset;   // the list follows the head here
  size_t capacityAt;   // i32 capacity in the head
  size_t countAt;      // i32 count in the head
  int32_t defaultCapacity;
};

// The slots the page really holds: min(capacity, what its bytes hold).
int32_t PNL_Room(const void* page, const PageNumberList& l);
int32_t PNL_Count(const void* page, const PageNumberList& l);
DAMPageNo PNL_At(const void* page, const PageNumberList& l, int32_t i);
// A new page of the kind with 'capacity' empty slots (0 takes the default),
// capacity and count written; null when refused.
void* PNL_Create(DDMContext* ctx, const PageNumberList& l, int32_t capacity);
// Doubles the list; the page's new address, or null (null in, wrong kind, or
// the store refused: the page is then unchanged).
void* PNL_Grow(DDMContext* ctx, void* page, const PageNumberList& l);
// Appends the number, growing first when full. The page's possibly new
// address, or null when it could not grow (the number is then not added).
void* PNL_Append(DDMContext* ctx, void* page, const PageNumberList& l, DAMPageNo no);
