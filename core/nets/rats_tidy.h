// Tidying a net's ratsnest after edits: chains of rats through a free point
// merged, duplicates removed, stars of rats at a free branch point made
// again as a spanning connection of their ends, dangling ends moved onto
// pins; all rats turned into figure lines; every ratsnest made again.
//
// An end is anchored on a level when a pin or signal via of the net with a
// pad on the level, or a string of the net, lies closer than 100 units;
// otherwise it is free.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Chain merge, branch-point modify and dangling-end step for one net; 1.
QNT_API int DDM_SigRats_RatsUnit(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int16_t level, int32_t lineNo,
                                 int32_t reserved);
// DDM_SigRats_RatsUnit for every net group with the edit mark 0x8000 and a
// rats level and rats line number above 0, then the edit bit of its live
// rats cleared; 1.
QNT_API int DDM_SigRats_RatsUnitAll(DDMContext* ctx, plat::Hwnd owner, int32_t reserved);
// The chain merge of one net: end flags, duplicates deleted, chains through
// a free point merged. 1, or 0 when the net is missing or vanishes.
int DDM_SigRats_RatsJoin(DDMContext* ctx, plat::Hwnd owner, int32_t netNo);
// Stars of three or more rats at a free point of the net replaced by the
// spanning connection of their far points, with the given level and line
// number. 1, or 0 when the net is missing or vanishes.
QNT_API int DDM_SigRatsTabunkiModify(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int16_t level, int32_t lineNo,
                                     int32_t reserved);
// A free rats end with no other rats end of the net within 100 units moves
// to the net's pin nearest the other end (not one at it). 1, or 0 when the
// net is missing.
int DDM_SigRats_FreeEndReattach(DDMContext* ctx, plat::Hwnd owner, int32_t netNo);
// Clears the edit bit 0x8000 of every live rats of the net; 1, or 0 when the
// net does not exist.
QNT_API int DDM_SigRats_DefQVEdtBit_CripClear(DDMContext* ctx, plat::Hwnd owner, int32_t netNo);
// Every rats page of every net into figure lines; the pages deleted and
// their list slots emptied. 1.
QNT_API int DDM_Rats2FigLine(DDMContext* ctx);
