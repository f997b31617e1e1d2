// After a multi-part move: rats and figure lines that became shorter than the
// design's minimum line length are deleted, and caught strings with a segment
// that short are split into new strings (the move is then taken back: the
// operation back below, and a move by the reverse vector).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/move_multi_obj.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Deletes too-short rats and figure lines (their entries get 0x10; arcs
// stay) and splits caught strings with a too-short segment, showing the
// message once ("*messageShown" is set then). *table gets one entry per
// caught string in list order (the caller frees each entry's pairs and the
// table with MemFree). The number of entries; 0 and a null table without a
// string list; -1 and a null table when memory ran out or the store refused
// a new string, with the design as it was before the step. Every deletion
// and new string is reported (and, on -1, every one taken back).
QNT_API int32_t DDM_MoveSymMulti_MinSizeLine(plat::Hwnd owner, DDMContext* ctx, SelectObj* sigLineList,
                                             SelectObj* qnLineList, SelectObj* ratsList, SplitLineRec** table,
                                             int32_t* messageShown);
// Takes the step back: the rats and figure lines it deleted stand again, the
// new strings are deleted and the old ones stand again; all reported.
QNT_API void DDM_MoveSymMulti_Oback(plat::Hwnd owner, DDMContext* ctx, SelectObj* ratsList, SelectObj* qnLineList,
                                    int32_t count, SplitLineRec* table);
// Sets (1) or clears (0) the held mark 4 and the in-use mark 2 on the
// segments of every new string, and widens rect (left, top, right, bottom;
// top the larger y; may be null) by their points.
QNT_API void DDM_MoveSymMulti_NewSigLine_SetBit(DDMContext* ctx, int32_t count, SplitLineRec* table, int32_t held,
                                                int32_t inUse, int32_t* rect);
// Frees the table and its pair lists (null is fine).
QNT_API void DDM_MoveSymMulti_FreeSplitTable(SplitLineRec* table, int32_t count);
