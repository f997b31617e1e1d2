// Bounds and lookups shared by the numbered-row tables: how many rows a page
// really holds, counts clamped to that, and the row that holds a number. The
// pages come from design files, so no count stored in them is trusted.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tables/table_pattern.h"

// Rows the page holds from 'rowsOffset' on (row 0 included), from its size.
int64_t TblRowsHeld(const void* data, uint32_t rowsOffset, uint32_t rowBytes);
// 'count' clamped to 0..limit.
int32_t TblClampCount(int64_t count, int64_t limit);
// The table's row count (a field of the page) clamped to the rows 1..n the
// page holds.
int32_t TblPageCount(const void* data, const TblEditCopyLayout& def, int64_t count);
// How many rows TBL_UpdateFromCopy writes from 'copy' into 'data' (rows
// 1..the result): the copy's count, bounded by the copy and by the page.
int32_t TblRowsWritten(const void* data, const TblEditCopyLayout& def, const void* copy);

// The row of the page holding 'number' among rows 1..count (count clamped to
// the page), through the pattern's lookup. With 'aboveCount', a number past
// the count still names its own row when that row holds it (rows above the
// count keep their contents after an update). Null when no row holds it.
char* TblPageRowOf(void* data, const TblEditCopyLayout& def, int64_t count, int32_t number, bool aboveCount);
// The row of the page for 'number', or, when no row holds it, the page's row
// 0 (the placeholder: number 0, nothing set), so a number from a broken file
// never reads past the page.
char* TblPageRowOrPlaceholder(void* data, const TblEditCopyLayout& def, int64_t count, int32_t number);
// The row of an edit copy holding 'number' among its first 'count' rows
// (count clamped to the block), or null. Copies are sorted, so row number - 1
// is tried first.
char* TblCopyRowOf(void* copy, const TblEditCopyLayout& def, int64_t count, int32_t number);

// Creates the zero-filled page of a new table in DAM code 0: n rows of
// rowBytes plus fixedBytes, n being the system table's maximum for 'code'
// (none when negative, at most maxRows). The data, with n in *rows, or null
// when the store refuses the page.
void* TblCreateTablePage(DDMContext* ctx, uint32_t code, uint32_t rowBytes, uint32_t fixedBytes, int32_t maxRows,
                         int32_t* rows);

// ---- Tables with a plain counted head ---------------------------------------
// The aperture size, hole and rule tables open their data with these 12
// bytes and their edit copies with the two counts; their rows start at 12.

#pragma pack(push, 2)
struct TblCountedHead {
  uint16_t size;  // low 16 bits of the data size
  uint16_t reserved;
  int32_t useNum;   // rows 1..useNum
  int32_t dispNum;  // rows shown in the table's dialog
};
struct TblCountedCopyHead {
  int32_t useNum;
  int32_t dispNum;
};
#pragma pack(pop)
static_assert(sizeof(TblCountedHead) == 12);
static_assert(offsetof(TblCountedHead, useNum) == 4);
static_assert(offsetof(TblCountedHead, dispNum) == 8);
static_assert(sizeof(TblCountedCopyHead) == 8);

// The edit-copy layout of such a table. With ShownWithinRows the write-back
// also bounds the display count by the rows written.
template <DdmCopySlot Slot, uint32_t Code, uint32_t RowBytes, bool ShownWithinRows = false>
struct TblCountedTable {
  static const TblCountedHead* Head(const void* page) { return static_cast<const TblCountedHead*>(page); }
  static const TblCountedCopyHead* CopyHead(const void* copy) { return static_cast<const TblCountedCopyHead*>(copy); }
  static int32_t PageRows(const void* page) { return TblPageCount(page, kLayout, Head(page)->useNum); }
  static void HeadToCopy(void* copy, const void* page) {
    *static_cast<TblCountedCopyHead*>(copy) = {PageRows(page), Head(page)->dispNum};
  }
  static int32_t CopyRows(const void* copy) { return CopyHead(copy)->useNum; }
  static void HeadToPage(void* page, const void* copy) {
    auto* h = static_cast<TblCountedHead*>(page);
    h->useNum = TblRowsWritten(page, kLayout, copy);
    h->dispNum = ShownWithinRows ? TblClampCount(CopyHead(copy)->dispNum, h->useNum) : CopyHead(copy)->dispNum;
  }
  static constexpr TblEditCopyLayout kLayout{Slot,      Code,       sizeof(TblCountedHead), RowBytes, 4,
                                         sizeof(TblCountedCopyHead), &PageRows, &HeadToCopy, &CopyRows,
                                         &HeadToPage};
};
