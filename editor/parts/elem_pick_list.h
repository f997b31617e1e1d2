// The pick list of placed parts: a count and 180-byte entries in one heap
// block (the first block 184 bytes); its owner frees it with MemFree.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"

#pragma pack(push, 4)
struct ElemPickEntry {
  DataPH* part;  // the part's page (its record follows the header)
  DataPH* pins;  // the part's pin page, or null
  int32_t opState;  // 2 moved, 3 deleted, 4 new copy
  int32_t moveDx;
  int32_t moveDy;
  char unused[36];
  char priorPlacement[32];
  char rest[84];
};
struct ElemPickList {
  int32_t count;
  ElemPickEntry entries[1];  // count of them
};
#pragma pack(pop)
static_assert(sizeof(ElemPickEntry) == 180);
static_assert(sizeof(ElemPickList) == 184);
static_assert(offsetof(ElemPickList, entries) == 4);
