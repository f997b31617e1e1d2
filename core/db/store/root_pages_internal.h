// The shared machinery of the root pages, for the level pages and the tests.
#pragma once
#include "core/db/store/root_pages.h"

// How a root with page-number lists is laid out and made.
struct RootShape {
  DdmPageSlot slot;
  uint32_t damCode;
  uint32_t pageCode;
  int lists;
  const int32_t* entryBytes;  // bytes per entry of each list
  int32_t initialCaps[4];
};

const RootShape& DDM_PCBInfShape();
// The root of 'shape': cached, else the first page of its code, else a new one.
void* DDM_OpenRoot(DDMContext* ctx, const RootShape& shape);
// Appends 'entry' to list 'list' of the root, doubling the list when full
// (under the database lock). The new count (0 on failure); *rootOut the root.
int32_t DDM_RootListAdd(DDMContext* ctx, const RootShape& shape, int list, const void* entry, void** rootOut);
