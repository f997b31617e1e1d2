// Finding nets by name many times over: the net groups indexed once by name,
// so that a lookup looks at the groups of that name only. Answers as
// SigLin_GetNetnoFromName does, for the net list as it was when the index was
// made.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct NetNameIndex;

QNT_API NetNameIndex* DDM_NetNameIndex_Build(DDMContext* ctx);
QNT_API void DDM_NetNameIndex_Free(NetNameIndex* index);
// The net number of the first group of that name, -1 when none.
QNT_API int32_t DDM_NetNameIndex_NetNo(DDMContext* ctx, const NetNameIndex* index, const char* name);
