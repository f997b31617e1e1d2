// The inner-layer conduction table of a design: up to 64 inner-layer nets,
// each with a name, a one-character code and, for each of up to 16 vias that
// part shapes use (the head row's columns), the via that replaces it on a pin
// of that net.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeInnerTable = 0x20D0;
inline constexpr int kInnerRows = 64;      // rows 1..64; row 0 is the head
inline constexpr int kInnerColumns = 16;
inline constexpr int kInnerNameBytes = 34;
inline constexpr int32_t kInnerNetNoBase = 100;

#pragma pack(push, 1)
struct InnerTableRow {
  int32_t rowNo;     // 0 for the head row
  int32_t reserved;
  int32_t netNo;     // 100 + row number while named, -1 when empty
  char name[kInnerNameBytes];  // CP932; 14 blanks when empty
  int32_t code;      // one character, 0 when none
  int32_t via[kInnerColumns];  // head row: vias of part shapes; rows: their replacements (<= 0 none)
};

struct InnerTable {
  int32_t rowCount;
  InnerTableRow rows[kInnerRows + 1];
};

// The editable copy: the rows of all pages but their head rows, sorted by number.
struct InnerTableCopy {
  int32_t rowCount;
  int32_t rowCount2;  // the same value
  InnerTableRow rows[1];  // rowCount rows
};
#pragma pack(pop)

static_assert(sizeof(InnerTableRow) == 114);
static_assert(offsetof(InnerTableRow, netNo) == 8);
static_assert(offsetof(InnerTableRow, name) == 12);
static_assert(offsetof(InnerTableRow, code) == 46);
static_assert(offsetof(InnerTableRow, via) == 50);
static_assert(sizeof(InnerTable) == 7414);
static_assert(offsetof(InnerTable, rows) == 4);
static_assert(offsetof(InnerTableCopy, rows) == 8);

// The design's page (cached in the context), or null when it has none.
QNT_API InnerTable* DDM_Open_InnerTable(DDMContext* ctx);
// Creates the page with its creation values and registers it; null when full.
QNT_API InnerTable* DDM_Create_InnerTable(DDMContext* ctx);
// Opens the page, creating it when missing. 1 when the page exists, else 0.
QNT_API int DDM_Init_InnerTable(DDMContext* ctx);

// Writes the creation values into rows first..last: number, reserved 0, net
// -1, code 0, vias 0; the name "部品構成図形  " in row 0 and 14 blanks elsewhere.
// 1, or 0 unless 0 <= first <= last <= 64.
QNT_API int INN_InitRows(int first, int last, InnerTableRow* rows);

// The row (1..64) whose name equals 'name', both without trailing blanks;
// -1 when none has it.
QNT_API int INN_UseNetNameCheck(DDMContext* ctx, const char* name);
// The replacement of via 'viaNo' on a pin of net 'name'; -1 when the name is
// not in the table or the via heads no column.
QNT_API int32_t INN_Get_ChangeVia_Name(DDMContext* ctx, const char* name, int32_t viaNo);
// The replacement of a pin's via (the via-table number of its figure record)
// in the first row (1..64) whose code is 'code': the lower row wins when two
// share it. -1 when no row has the code, the via heads no column, or there
// is no pin.
QNT_API int32_t INN_Get_ChangeVia_Code(DDMContext* ctx, int32_t code, const QNFigRec* pin);
// For net numbers 100..164: copies the row's name (34 bytes) into 'name' and
// returns 1 when the row is named; else 0.
QNT_API int INN_GetNameFromNetNo(DDMContext* ctx, int32_t netNo, char* name);

// The editable copy for a table editor: kept by the context until closed, so
// a second call gives the same copy. Null when the pages hold no rows.
QNT_API InnerTableCopy* DDM_OpenInnerTable(DDMContext* ctx);
// Writes the copy's rows back into the pages in order, recounting each page.
// Returns 1.
QNT_API int DDM_UpdateInnerTable(DDMContext* ctx, const InnerTableCopy* copy);
// Forgets and frees the copy. MemFree's result.
QNT_API int DDM_CloseInnerTable(DDMContext* ctx, InnerTableCopy* copy);
