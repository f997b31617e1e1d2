// The largest sizes and clearances of a design that size the search margins
// of the clearance checks.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The largest hole size x over the hole table's rows; 0 when none.
QNT_API int32_t drcMaxHollSize(DDMContext* ctx);
// The largest outer width x of the apertures used for pads (flash or shared)
// and for lines (line or shared).
QNT_API int32_t drcMaxPadApertureWidth(DDMContext* ctx);
QNT_API int32_t drcMaxLineApertureWidth(DDMContext* ctx);
// Over every level in use that the check covers, the largest clearance its
// rule gives a via against a hole, a line, a fill or a pin; 0 when none is set.
QNT_API int32_t drcMaxSearchClearance(DDMContext* ctx);
// The same with the clearances looked up through 'lookup' (level, kinds a
// and b; -1 when missing), for callers that keep their own lookups.
using DrcLevelClearanceFn = int32_t (*)(void* user, int16_t level, int32_t a, int32_t b);
QNT_API int32_t drcMaxSearchClearanceBy(DDMContext* ctx, DrcLevelClearanceFn lookup, void* user);
