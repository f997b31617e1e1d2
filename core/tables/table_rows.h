// Bounds and lookups shared by the numbered-row tables: how many rows a page
// really holds, counts clamped to that, and the row that holds a number. The
// pages come from design files, so no count stored in them is trusted.
#pragma once
#include <cstdint>

#include "core/tables/table_pattern.h"

// Rows the page holds from 'rowsOffset' on (row 0 included), from its size.
int64_t TblRowsHeld(const void* data, uint32_t rowsOffset, uint32_t rowBytes);
// 'count' clamped to 0..limit.
int32_t TblClampCount(int64_t count, int64_t limit);
// The table's row count (a field of the page) clamped to the rows 1..n the
// page holds.
int32_t TblPageCount(const void* data, const TblEditCopySpec& spec, int64_t count);
// How many rows TBL_UpdateFromCopy writes from 'copy' into 'data' (rows
// 1..the result): the copy's count, bounded by the copy and by the page.
int32_t TblRowsWritten(const void* data, const TblEditCopySpec& spec, const void* copy);

// The row of the page holding 'number' among rows 1..count (count clamped to
// the page), through the pattern's lookup. With 'aboveCount', a number past
// the count still names its own row when that row holds it (rows above the
// count keep their contents after an update). Null when no row holds it.
char* TblPageRowOf(void* data, const TblEditCopySpec& spec, int64_t count, int32_t number, bool aboveCount);
// The row of the page for 'number', or, when no row holds it, the page's row
// 0 (the placeholder: number 0, nothing set), so a number from a broken file
// never reads past the page.
char* TblPageRowOrPlaceholder(void* data, const TblEditCopySpec& spec, int64_t count, int32_t number);
// The row of an edit copy holding 'number' among its first 'count' rows
// (count clamped to the block), or null. Copies are sorted, so row number - 1
// is tried first.
char* TblCopyRowOf(void* copy, const TblEditCopySpec& spec, int64_t count, int32_t number);
