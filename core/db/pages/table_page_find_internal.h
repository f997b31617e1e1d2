// Finding the table pages of a design by page code through its table-page
// list, and caching the singletons in the design context.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

// The data of the next page with 'pageCode' in the table-page list, starting
// at list position *pos (advanced past the page found), or null at the end.
// Numbers that no longer name a page are skipped.
void* PGS_NextTablePage(DDMContext* ctx, uint32_t pageCode, int32_t* pos);

// The data of the first page with 'pageCode', or null.
void* PGS_FindTablePage(DDMContext* ctx, uint32_t pageCode);

// The page of 'slot': the context's cached pointer, else the first page of
// 'pageCode' (cached as its data, or its header when asHeader). Never creates.
// A page found with fewer than minDataBytes (one of an older or damaged file)
// is first grown to that size, its new bytes zero, so no field of the layout
// lies outside it; null when it cannot be grown.
void* PGS_OpenCachedTable(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, bool asHeader,
                                  uint32_t minDataBytes);

// Creates a zero-filled table page (DAM code 0) of 'dataBytes', lets 'fill'
// write its creation values, registers it in the table-page list and caches
// it in 'slot' (as data, or header when asHeader). The data, or null: a page
// that cannot be registered is deleted again, so no unlisted page is left.
void* PGS_CreateTablePage(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, uint32_t dataBytes,
                                  bool asHeader, void (*fill)(void* data, void* arg), void* arg);

// The data bytes a page holds (its size less the header); 0 for null.
uint32_t PGS_DataBytes(const void* data);
