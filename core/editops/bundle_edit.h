// The move check of a bundle's ends: the ends, and the vias standing on
// them, must stay in the work area, and a via must not land on a pin or on
// another via that stays where it is.
#pragma once
#include <cstdint>

#include "core/db/figures/bundle_ops.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 when every end may move by (dx, dy); 0 with *error -6 (a via's box or an
// end leaves the work area) or -5 (a via would touch a pin or another via).
// The records carrying every bit of 'mark' move with the bundle.
QNT_API int DDM_Bundle_CheckMoveVia(DDMContext* ctx, const BundleTanObj* ends, uint32_t mark, int32_t dx, int32_t dy,
                                    int* error);
