// The table pattern: opening a table page through the list, edit copies and
// their write-back, and the lookup of a row by its number.
//
// NOTES ON THE DESIGN
//
// (1) A copy is sized for count + 1 rows: rows 0..count are examined and row 0
//     may be used in a design read from a file, so count rows could overflow.
// (2) Rows are read and written only where the page holds them (its size is
//     the bound, not the counts stored in it) and copy rows only where the
//     copy holds them: a count in a copy or page beyond that is clamped.
// (3) The sort is the exchange sort over whole rows (not stable: rows with
//     equal numbers come back in its order), as the table editors expect.
#include "core/tables/table_pattern.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/table_page_find.h"
#include "core/db/store/table_page_list.h"
#include "platform/invariant.h"

namespace {

int64_t RowsHeld(const void* page, const TblEditCopyLayout& s) {
  int64_t bytes = int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes - s.rowsOffset;
  return bytes > 0 ? bytes / s.rowBytes : 0;
}

void ExchangeSort(char* rows, int32_t n, const TblEditCopyLayout& s) {
  std::vector<char> tmp(s.rowBytes);
  for (int32_t i = 0; i + 1 < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      char* a = rows + size_t(i) * s.rowBytes;
      char* b = rows + size_t(j) * s.rowBytes;
      if (TBL_RowNumber(b, s.numberBytes) < TBL_RowNumber(a, s.numberBytes)) {
        std::memcpy(tmp.data(), a, s.rowBytes);
        std::memcpy(a, b, s.rowBytes);
        std::memcpy(b, tmp.data(), s.rowBytes);
      }
    }
  }
}

}  // namespace

void* TBL_FindTablePage(DDMContext* ctx, uint32_t pageCode) { return DDM_FindTablePage(ctx, pageCode); }

void* TBL_OpenTable(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, bool handleIsHeader) {
  if (!ctx) return nullptr;
  if (void* cached = DDM_GetCachedPage(ctx, slot)) return cached;
  void* data = TBL_FindTablePage(ctx, pageCode);
  if (!data) return nullptr;
  return DDM_SetCachedPage(ctx, slot, handleIsHeader ? static_cast<void*>(DAM_GetPageHeader(data)) : data,
                           handleIsHeader);
}

int32_t TBL_RowNumber(const void* row, uint32_t numberBytes) {
  if (numberBytes == 2) {
    int16_t v;
    std::memcpy(&v, row, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, row, 4);
  return v;
}

void* TBL_OpenEditCopy(DDMContext* ctx, const TblEditCopyLayout& s) {
  if (!ctx) return nullptr;
  if (ctx->copies[s.slot]) return ctx->copies[s.slot];
  const void* page = TBL_FindTablePage(ctx, s.pageCode);
  if (!page) return nullptr;
  int32_t count = s.pageRowCount(page);
  if (count <= 0) return nullptr;
  int64_t last = std::min<int64_t>(count, RowsHeld(page, s) - 1);  // rows 0..last exist in the page
  auto* copy = static_cast<char*>(MemAlloc(nullptr, s.copyHeadBytes + (size_t(count) + 1) * s.rowBytes, nullptr));
  if (!copy) return nullptr;
  s.headToCopy(copy, page);
  char* rows = copy + s.copyHeadBytes;
  int32_t n = 0;
  for (int64_t r = 0; r <= last; ++r) {
    const char* row = static_cast<const char*>(page) + s.rowsOffset + size_t(r) * s.rowBytes;
    if (TBL_RowNumber(row, s.numberBytes) == 0) continue;
    std::memcpy(rows + size_t(n++) * s.rowBytes, row, s.rowBytes);
  }
  TOLVA_INVARIANT(n <= count + 1, "(1) a copy holds at most count + 1 rows");
  ExchangeSort(rows, n, s);
  ctx->copies[s.slot] = copy;
  return copy;
}

int TBL_UpdateFromCopy(DDMContext* ctx, const TblEditCopyLayout& s, const void* copy) {
  if (!ctx || !copy) return 1;
  void* page = TBL_FindTablePage(ctx, s.pageCode);
  if (!page) return 1;
  int64_t rowsInCopy = (int64_t(MemSize(copy)) - s.copyHeadBytes) / s.rowBytes;
  int64_t count = std::min<int64_t>({int64_t{s.copyRowCount(copy)}, rowsInCopy, RowsHeld(page, s) - 1});
  s.headToPage(page, copy);
  char* rows = static_cast<char*>(page) + s.rowsOffset;
  if (RowsHeld(page, s) > 0) std::memset(rows, 0, s.numberBytes);
  const char* from = static_cast<const char*>(copy) + s.copyHeadBytes;
  for (int64_t k = 1; k <= count; ++k)
    std::memcpy(rows + size_t(k) * s.rowBytes, from + size_t(k - 1) * s.rowBytes, s.rowBytes);
  return 1;
}

int TBL_CloseEditCopy(DDMContext* ctx, const TblEditCopyLayout& s, void* copy) {
  if (ctx && ctx->copies[s.slot] == copy) ctx->copies[s.slot] = nullptr;
  return MemFree(nullptr, copy, nullptr);
}

int32_t TBL_FindRowByNumber(const void* rows, int32_t count, uint32_t rowBytes, uint32_t numberBytes,
                            int32_t number) {
  if (!rows || number == 0) return -1;
  auto row = [&](int32_t i) { return static_cast<const char*>(rows) + size_t(i) * rowBytes; };
  if (number >= 1 && number <= count && TBL_RowNumber(row(number), numberBytes) == number) return number;
  for (int32_t i = 1; i <= count; ++i)
    if (TBL_RowNumber(row(i), numberBytes) == number) return i;
  return -1;
}
