// Finding a net group by its net name.
#pragma once
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

// The first net group of the root's net list whose net name equals 'name',
// both with trailing blanks cut, ASCII letters folded, over at most their
// first 30 bytes; null when none, for a null name, and for the text that
// stands for "no net" (even when a net of that name exists).
QNT_API NetGrpData* DDM_GetNetGrpData_Name(DDMContext* ctx, const char* name);
// The same among the groups at these net-list positions (ascending) only.
NetGrpData* DDM_GetNetGrpData_NameAmong(DDMContext* ctx, const char* name, const int32_t* positions, int32_t count);
