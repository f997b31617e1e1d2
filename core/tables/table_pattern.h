// The pattern every table module follows: find its page through the
// table-page list and cache it in the design context; hand a table editor a
// heap copy of the used rows sorted by number; write the copy back packed
// from row 1; find a row by its number.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The data of the first page of the list with 'pageCode', or null. Numbers
// that no longer name a page are skipped.
QNT_API void* TBL_FindTablePage(DDMContext* ctx, uint32_t pageCode);
// The table handle of 'slot': cached, else the first page of 'pageCode' in the
// list (cached as its header when handleIsHeader). Opening never creates.
QNT_API void* TBL_OpenTable(DDMContext* ctx, DdmPageSlot slot, uint32_t pageCode, bool handleIsHeader);

// How a table's edit copy is made from its page and written back. Offsets
// count from the page data; the copy is a head of copyHeadBytes, then rows.
struct TblEditCopyLayout {
  DdmCopySlot slot;
  uint32_t pageCode;
  uint32_t rowsOffset;   // row 0 in the page data
  uint32_t rowBytes;
  uint32_t numberBytes;  // 2 or 4: the signed row number at the start of a row
  uint32_t copyHeadBytes;
  // The table's row count as the page gives it (rows 1..count).
  int32_t (*pageRowCount)(const void* page);
  // Fills the copy's head from the page (the row count among it).
  void (*headToCopy)(void* copy, const void* page);
  // The copy's row count: rows 1..count of the page are written from it.
  int32_t (*copyRowCount)(const void* copy);
  // Writes the copy's head fields back to the page.
  void (*headToPage)(void* page, const void* copy);
};

// The context's copy when one is open; else a new one: the used rows of rows
// 0..count of the page (never past the page), packed and sorted by number with
// the exchange sort. Null when there is no page or its count is 0. The copy
// has room for count + 1 rows, so a used row 0 never overflows it.
QNT_API void* TBL_OpenEditCopy(DDMContext* ctx, const TblEditCopyLayout& def);
// Writes the copy back: its head, row 0 cleared, page row k = copy row k - 1
// for k = 1..the copy's count, never past the page or the copy. Returns 1
// (also without a page).
QNT_API int TBL_UpdateFromCopy(DDMContext* ctx, const TblEditCopyLayout& def, const void* copy);
// Clears the context's slot and frees the copy; MemFree's result.
QNT_API int TBL_CloseEditCopy(DDMContext* ctx, const TblEditCopyLayout& def, void* copy);

// The number of a row (numberBytes 2 or 4, signed).
QNT_API int32_t TBL_RowNumber(const void* row, uint32_t numberBytes);
// The index (1..count) of the row holding 'number' among rows 1..count, or -1.
// Row 'number' itself is tried first, so tables where row k holds number k
// answer at once; after an update has packed the rows, the row is searched.
QNT_API int32_t TBL_FindRowByNumber(const void* rows, int32_t count, uint32_t rowBytes, uint32_t numberBytes,
                                    int32_t number);
