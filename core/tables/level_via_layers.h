// The level table's links to the via layers: each level's via-layer index
// recomputed from the via-layer rows, and the walk over the levels that carry
// via lands.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Sets every level's via-layer index to the last via-layer row with its
// physical layer (above 0) and data type, or 0. Returns 1.
QNT_API int TLV_ViaLayerNoInit(DDMContext* ctx);
// The next level after k with a physical layer and a land-carrying data type
// in the level table t (a header handle); -1 when none.
QNT_API int32_t TLV_NextFlashLevel(void* t, int32_t k);
