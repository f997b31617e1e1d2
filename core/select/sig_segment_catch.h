// The segment catches of the signal line change commands: one string segment
// under a point, cycling through the candidates with the condition's cursor.
// Rats are never caught; strings of hidden or locked levels and strings
// marked deleted or in use neither.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelCondition;
struct SelectObj;

// Straight segments; a string holding a fillet corner is passed over.
QNT_API SelectObj* DDM_NetLineCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                    int32_t ry);
// Straight pieces of strings with fillets too; a hit in a locked net beeps
// and the rest of its page is passed over.
QNT_API SelectObj* DDM_NetLineAndRCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                        int32_t ry);
