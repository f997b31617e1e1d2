// The catch of a straight signal segment or rats line under a point for
// picks on large boards: the result of DDM_NetLineOrRatsCatch (the same
// entry, the same cursor, the same beep on a locked net), with page numbers
// resolved through the routing probes' page table and every string page
// passed over whose segments all lie beyond the catch's reach of the point.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

struct SelCondition;
struct SelectObj;

SelectObj* NearNetLineOrRatsCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry);
