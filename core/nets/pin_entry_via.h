// The via-table number and the address of a pin figure record named by a
// selection entry (its page must be a pin figure page).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;
struct SelectGrp;

// The via-table number of the record of entry (g, c); 0 on failure.
QNT_API int32_t DDM_GetViaViaTblNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// Writes the number into the record of entry c of the first group. 1, or 0.
QNT_API int DDM_SetViaViaTblNo(DDMContext* ctx, const SelectObj* sel, int32_t viaNo, int16_t c);
// The record of entry c of the group, its page header through *header; null
// on failure (*header untouched).
QNT_API char* DDM_GetPinAdr(DDMContext* ctx, const SelectGrp* grp, int32_t c, DataPH** header);
