// The check rule of a net: what the clearance checks read from a net group
// to widen a clearance by the net's own rule.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The rule number of the first net group of the root's net list with net
// number 'net'; 0 when none matches. The second argument is not read.
QNT_API int32_t sLN_NetData_Ret_DrcRuleNo(DDMContext* ctx, int32_t unused, int32_t net);
