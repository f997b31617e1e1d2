// The signal table: the older per-design table of at most 64 nets with their
// signal-line settings (net name, rats level, rats line, route line). Row r
// stands for net number 500 + r. Only designs and templates of earlier
// versions carry it; the loader moves its settings into the net groups and
// deletes it (DDM_SlinTblDataConv).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeSignalTable = 0x20C0;
inline constexpr int32_t kSlnTblRows = 64;        // rows 1..64 hold nets
inline constexpr int32_t kSlnTblFirstNet = 500;   // net number of row 0
inline constexpr int32_t kSlnNameBytes = 34;

#pragma pack(push, 1)
struct SlnTblRec {
  int32_t rowNo;
  int32_t flags;        // read by nobody
  int32_t netNo;        // 500 + row when in use; below 1 when free
  char netName[kSlnNameBytes];
  int16_t ratsLevel;
  int32_t ratsLineNo;
  int32_t routeLineNo;
  int32_t fifthValue;   // carried along, read by nobody
};
struct SignalTable {
  int32_t rowCount;     // 64 in every table
  SlnTblRec rows[kSlnTblRows + 1];
};
// The edit copy: n rows sorted by row number follow the head.
struct SignalTableCopy {
  int32_t rowCount;
  int32_t rowCount2;
};
#pragma pack(pop)

static_assert(sizeof(SlnTblRec) == 60);
static_assert(offsetof(SlnTblRec, netNo) == 8);
static_assert(offsetof(SlnTblRec, netName) == 12);
static_assert(offsetof(SlnTblRec, ratsLevel) == 46);
static_assert(offsetof(SlnTblRec, ratsLineNo) == 48);
static_assert(offsetof(SlnTblRec, routeLineNo) == 52);
static_assert(offsetof(SlnTblRec, fifthValue) == 56);
static_assert(sizeof(SignalTable) == 3904);
static_assert(offsetof(SignalTable, rows) == 4);
static_assert(sizeof(SignalTableCopy) == 8);

inline SlnTblRec* SignalTableCopyRows(SignalTableCopy* copy) { return reinterpret_cast<SlnTblRec*>(copy + 1); }

// The table (cached once found; looked up again while absent), or null.
QNT_API SignalTable* DDM_Open_SignalTable(DDMContext* ctx);

// Without a table each accessor gives its failure result.
// The row count; 0 without a table.
QNT_API int32_t SLN_Get_SlnTbl_UseNum(DDMContext* ctx);
// Row r for 1 <= r <= the row count, else null.
QNT_API SlnTblRec* SLN_Get_SlnTblRec(DDMContext* ctx, int32_t r);
// The net-number field of the first of rows 1..64 whose name equals 'name'
// (trailing blanks cut from both, case counts; free rows take part with
// their blank names); -1 when none does.
QNT_API int32_t SLN_GetNetnoFromName(DDMContext* ctx, const char* name);
// For a net number 500..564 whose row is in use: its name (into a buffer of
// at least 34 bytes) and 1, its rats level, its rats line; else 0 (the
// buffer untouched).
QNT_API int SLN_GetNameFromNetNo(DDMContext* ctx, int32_t netNo, char* out);
QNT_API int16_t SLN_GetLevelFromNetNo(DDMContext* ctx, int32_t netNo);
QNT_API int32_t SLN_GetLineNoFromNetNo(DDMContext* ctx, int32_t netNo);
// "未結線" for a negative number, "断線" for 0, the row's name, else the
// number as "%5d". Returns out.
QNT_API char* SLN_GetNetNo2NetName(DDMContext* ctx, int32_t netNo, char* out);
// Fills the first free row of 1..64 (net number 500 + row); the row number,
// or -1 when every row is in use (or there is no table).
QNT_API int32_t SLN_AddSline_Data(DDMContext* ctx, const char* name, int16_t ratsLevel, int32_t ratsLineNo,
                                  int32_t routeLineNo, int32_t fifthValue);

// The edit copy of the rows of every signal-table page, kept in the context;
// null when they hold no row.
QNT_API SignalTableCopy* DDM_OpenSignalTable(DDMContext* ctx);
// Writes the copy's rows into rows 1.. of the first signal-table page (at
// most 64). 1, also without a page.
QNT_API int DDM_UpdateSignalTable(DDMContext* ctx, const SignalTableCopy* copy);
// Clears the context's slot and frees the copy; what the heap release gives.
QNT_API int DDM_CloseSignalTable(DDMContext* ctx, SignalTableCopy* copy);

// Moves the table's rats levels and rats lines into the net groups of the
// same names, deletes the table and closes up the table-page list. 1 (also
// without a table), or 0 when the page cannot be deleted (the net groups are
// then already updated and the table stays).
QNT_API int DDM_SlinTblDataConv(DDMContext* ctx);
