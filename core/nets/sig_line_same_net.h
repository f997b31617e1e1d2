// Whether a signal line of one net group comes near a point on exactly one
// level (the stricter sibling of DDM_SigDataExistCheck_SigLine).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 when a live string of the first net group with that number, on the level
// (any for 0), is near (x, y) by DDM_SigStringPntNearCheck with skipMarked;
// deleted strings never count. 0 otherwise.
QNT_API int DDM_SigDataExistCheck_SigLine_SameNet(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y,
                                                  int16_t level, int skipMarked);
