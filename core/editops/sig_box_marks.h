// Marks on the points of a signal string whose segments a selection box
// touches (the box catches of the taper commands).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For every point but the last: clears the bits, then sets them again when the
// segment that begins there (straight, or from a fillet's far tangent point)
// meets the box of the two corners grown by the grow amounts. The number of
// points marked. The last point keeps its bits.
QNT_API int32_t DDM_SigString_BoxMarkPoints(DDMContext* ctx, void* string, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, int32_t growX, int32_t growY, uint16_t bits);
