// Clearance lookups of the clearance checks. The forms given a design read
// its rule table; the forms without one open a reader on the store opened
// last for each lookup, for callers not yet given their design.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

struct DDMContext;

// The clearance between kinds a and b (in that order) in the rule numbered
// 'rule', or in the routing rule of 'level': *out gets the value, or -1 when
// the rule, the level or the entry is missing. Always 1.
QNT_API int drcClearanceGetRule(int32_t rule, int32_t a, int32_t b, int32_t* out);
QNT_API int drcClearanceGet(int16_t level, int32_t a, int32_t b, int32_t* out);
QNT_API int drcClearanceGetRule(DDMContext* ctx, int32_t rule, int32_t a, int32_t b, int32_t* out);
QNT_API int drcClearanceGet(DDMContext* ctx, int16_t level, int32_t a, int32_t b, int32_t* out);
