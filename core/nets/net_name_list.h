// The names of the logical nets in the order the design's root lists them,
// for the net-name picker.
#pragma once
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// One name per net page of the root's list that exists (Shift-JIS, trailing
// zeros cut), in list order. Returns the count.
QNT_API int32_t DDM_NetNamesInRootOrder(DDMContext* ctx, std::vector<std::string>* names);
