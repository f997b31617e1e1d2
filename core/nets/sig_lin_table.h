// The signal-line settings working table: built from the net groups of the
// open design, written back into them, and the net-name check that the
// settings table and the netlist editing share.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_dlg_row.h"
#include "core/qnt_api.h"

// A new table (heap block, MemFree it) with one row per net group of the
// root's net list, in list order; null when there is none or the heap
// refuses.
QNT_API SigLinDlgTable* SLN_BuildTable(DDMContext* ctx);
// Copies every row into its net group: name, rats level and line, route line,
// rule, lock bit (set when the row's lock is nonzero) and colour. Rows whose
// net group is gone are passed over.
QNT_API void SLN_WriteBack(DDMContext* ctx, const SigLinDlgTable* table);
// Row i of a table (no bounds check beyond the count's sign).
inline SigLinDlgRow* SLN_Row(SigLinDlgTable* t, int32_t i) { return &t->rows[i]; }

// 1 when the name may be a net name: shorter than 31 bytes, only ASCII
// letters, digits and punctuation other than "[", "]" and ",", and a leading
// number (0 when none) below 20000. An empty name passes.
QNT_API int aPL_EdtNetList_NetCheck(const char* name);

// What the settings are checked against: the line-table rows and rules in
// use (0 without a table), and whether level k is a rats layer (data type 14).
QNT_API int32_t SLN_LineRowsInUse(DDMContext* ctx);
QNT_API int32_t SLN_RulesInUse(DDMContext* ctx);
QNT_API bool SLN_IsRatsLevel(DDMContext* ctx, int16_t k);

// Names compared as the settings table sorts them: ASCII letters in upper
// case, over at most 32 bytes, a double-byte character's second byte never
// folded. <0, 0, >0.
QNT_API int SLN_CompareNames(const char* a, const char* b);
