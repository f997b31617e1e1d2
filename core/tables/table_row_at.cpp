/*
 * Locates a row by its position in a table page, giving null for a row the page does not hold
 * whole.
 */
#include "core/tables/table_row_at.h"

#include "core/db/store/page_store.h"

void* TBL_PageRowAt(void* page, uint32_t rowsOffset, uint32_t rowBytes, int32_t k) {
  if (!page || k < 0 || rowBytes == 0) return nullptr;
  auto* h = static_cast<DataPH*>(page);
  // The sum is 64-bit, so a product past 32 bits is not cut before the comparison.
  int64_t end = int64_t{rowsOffset} + (int64_t{k} + 1) * rowBytes;
  if (end > int64_t{h->pageSize} - int64_t{kDataPHBytes}) return nullptr;
  return reinterpret_cast<char*>(h) + kDataPHBytes + rowsOffset + int64_t{k} * rowBytes;
}
