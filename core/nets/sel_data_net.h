// The net of a selected signal element.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// The net number of the net group that owns entry (g, c); -1 for a null list,
// indexes out of range or an owner page that is not a net group.
QNT_API int32_t DDM_Get_SelDataNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
