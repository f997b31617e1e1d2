// Finding nets by name many times over: the net groups indexed once by name,
// so that a lookup looks at the groups of that name only. Answers as
// SigLin_GetNetnoFromName does while the names of listed groups stay as they
// were; groups added to the list since are taken in at the next lookup.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

struct NetNameIndex;

QNT_API NetNameIndex* DDM_NetNameIndex_Build(DDMContext* ctx);
QNT_API void DDM_NetNameIndex_Free(NetNameIndex* index);
// The net number of the first group of that name, -1 when none.
QNT_API int32_t DDM_NetNameIndex_NetNo(DDMContext* ctx, NetNameIndex* index, const char* name);
// The first group of that name, or null (DDM_GetNetGrpData_Name's answer).
QNT_API NetGrpData* DDM_NetNameIndex_Group(DDMContext* ctx, NetNameIndex* index, const char* name);
