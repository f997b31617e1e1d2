// Net questions answered from the net groups: a net's name, its rats level,
// rats line and route line by net number (the first net group of the number
// in list order).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 and the name (into a buffer of at least 32 bytes) for a net number of 1
// or more that a net group has; else 0 (the buffer untouched).
QNT_API int SigLin_GetNameFromNetNo(DDMContext* ctx, int32_t netNo, char* out);
// The net number of the net group found by name (DDM_GetNetGrpData_Name's
// rules), -1 when there is none.
QNT_API int32_t SigLin_GetNetnoFromName(DDMContext* ctx, const char* name);
// "未結線" for a negative number, "断線" for 0, the net's name, else the
// number as "%d". Returns out.
QNT_API char* SigLin_GetNetNo2NetName(DDMContext* ctx, int32_t netNo, char* out);
// The net group's settings; 0 for a number below 1 or an unknown net.
QNT_API int16_t SigLin_GetRatsLevelFromNetNo(DDMContext* ctx, int32_t netNo);
QNT_API int32_t SigLin_GetRatsLineNoFromNetNo(DDMContext* ctx, int32_t netNo);
QNT_API int32_t SigLin_GetSigLineNoFromNetNo(DDMContext* ctx, int32_t netNo);
