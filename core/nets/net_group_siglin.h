// The signal-line settings of a net found by its name: rats level, rats line
// row, route line row and rule row.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 and the four settings of the net of that name; 0 and every output 0 when
// there is none.
QNT_API int DDM_GetNetGrpSigLinData(DDMContext* ctx, const char* name, int16_t* ratsLevel, int32_t* ratsLineNo,
                                    int32_t* routeLineNo, int32_t* ruleNo);
// 1 after storing the four settings into the net of that name; 0 when none.
QNT_API int DDM_SetNetGrpSigLinData(DDMContext* ctx, const char* name, int16_t ratsLevel, int32_t ratsLineNo,
                                    int32_t routeLineNo, int32_t ruleNo);
