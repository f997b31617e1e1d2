// Clearance lookups of the clearance checks. Callable from anywhere: each
// opens its own design context on the process-wide work store for the lookup.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// The clearance between kinds a and b (in that order) in the rule numbered
// 'rule', or in the routing rule of 'level': *out gets the value, or -1 when
// the rule, the level or the entry is missing. Always 1.
QNT_API int drcClearanceGetRule(int32_t rule, int32_t a, int32_t b, int32_t* out);
QNT_API int drcClearanceGet(int16_t level, int32_t a, int32_t b, int32_t* out);
