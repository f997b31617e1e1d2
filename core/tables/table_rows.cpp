// Row bounds and lookups by number for the numbered-row tables.
//
// NOTES ON THE DESIGN
//
// (1) The page's size is the only bound trusted: counts in a page or a copy are
//     clamped to the rows that really lie in the block.
// (2) Every table is looked up by number, not by row: a table editor can clear
//     a row, and the update then packs the rows from row 1, so number k may
//     stand in another row. In a new table row k holds k and the first probe
//     answers.
// (3) A page too small for even its fixed part has no row 0 to fall back on; a
//     zeroed row of this thread stands in for it.
#include "core/tables/table_rows.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/page_store.h"
#include "core/tables/system_table.h"

namespace {

char* RowAt(void* data, const TblEditCopyLayout& s, int64_t k) {
  return static_cast<char*>(data) + s.rowsOffset + k * s.rowBytes;
}

}  // namespace

int64_t TblRowsHeld(const void* data, uint32_t rowsOffset, uint32_t rowBytes) {
  if (!data || rowBytes == 0) return 0;
  int64_t bytes = int64_t{DAM_GetPageHeader(data)->pageSize} - kDataPHBytes - rowsOffset;
  return bytes > 0 ? bytes / rowBytes : 0;
}

int32_t TblClampCount(int64_t count, int64_t limit) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::max<int64_t>(limit, 0)));
}

int32_t TblPageCount(const void* data, const TblEditCopyLayout& s, int64_t count) {
  return TblClampCount(count, TblRowsHeld(data, s.rowsOffset, s.rowBytes) - 1);
}

int32_t TblRowsWritten(const void* data, const TblEditCopyLayout& s, const void* copy) {
  int64_t inCopy = (int64_t(MemSize(copy)) - s.copyHeadBytes) / s.rowBytes;
  return TblClampCount(std::min<int64_t>(s.copyRowCount(copy), inCopy),
                       TblRowsHeld(data, s.rowsOffset, s.rowBytes) - 1);
}

char* TblPageRowOf(void* data, const TblEditCopyLayout& s, int64_t count, int32_t number, bool aboveCount) {
  int64_t last = TblRowsHeld(data, s.rowsOffset, s.rowBytes) - 1;
  if (last < 1 || number == 0) return nullptr;
  int32_t n = TblClampCount(count, last);
  int32_t k = TBL_FindRowByNumber(RowAt(data, s, 0), n, s.rowBytes, s.numberBytes, number);
  if (k > 0) return RowAt(data, s, k);
  if (aboveCount && number > n && number <= last && TBL_RowNumber(RowAt(data, s, number), s.numberBytes) == number)
    return RowAt(data, s, number);
  return nullptr;
}

char* TblPageRowOrPlaceholder(void* data, const TblEditCopyLayout& s, int64_t count, int32_t number) {
  if (char* row = TblPageRowOf(data, s, count, number, true)) return row;
  if (TblRowsHeld(data, s.rowsOffset, s.rowBytes) > 0) return RowAt(data, s, 0);
  thread_local char scratch[2048];  // wider than any row of these tables
  std::memset(scratch, 0, sizeof scratch);
  return scratch;
}

char* TblCopyRowOf(void* copy, const TblEditCopyLayout& s, int64_t count, int32_t number) {
  if (!copy || number == 0) return nullptr;
  int64_t inCopy = (int64_t(MemSize(copy)) - s.copyHeadBytes) / s.rowBytes;
  int64_t n = std::clamp<int64_t>(count, 0, std::max<int64_t>(inCopy, 0));
  char* rows = static_cast<char*>(copy) + s.copyHeadBytes;
  auto row = [&](int64_t i) { return rows + i * s.rowBytes; };
  if (number >= 1 && number <= n && TBL_RowNumber(row(number - 1), s.numberBytes) == number) return row(number - 1);
  for (int64_t i = 0; i < n; ++i)
    if (TBL_RowNumber(row(i), s.numberBytes) == number) return row(i);
  return nullptr;
}

void* TblCreateTablePage(DDMContext* ctx, uint32_t code, uint32_t rowBytes, uint32_t fixedBytes, int32_t maxRows,
                         int32_t* rows) {
  int64_t n = std::clamp(SYS_GetTblMax(ctx, code), 0, maxRows);
  int64_t bytes = n * rowBytes + fixedBytes;
  if (bytes > INT32_MAX) return nullptr;
  void* d = DAM_CreatePage(ctx->dam, kDamTables, code, static_cast<uint32_t>(bytes));
  if (d) *rows = static_cast<int32_t>(n);
  return d;
}
