// Whether a point lies in a pad: the via row's aperture on a level, or a
// given aperture, centred at a pad position.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 when (x, y) lies in the pad centred at (padX, padY): with a via number
// above 0 the via row's aperture on the level's via layer, else the given
// aperture. Round shape codes (0, 2, 4, 6) by their circle, the others by
// their rectangle (a height of 0 or below is the width). 0 for a level of 0
// or below, a missing aperture, a width of 0 or below or a shape above 7.
QNT_API int DDM_PointInPadCheck(DDMContext* ctx, int32_t x, int32_t y, int16_t level, int32_t padX, int32_t padY,
                                int32_t viaNo, int32_t aperture);
// As DDM_PointInPadCheck on a pad of size 100 of the same shape family: the
// point must lie at the pad's centre.
QNT_API int DDM_PointInPadCentreCheck(DDMContext* ctx, int32_t x, int32_t y, int16_t level, int32_t padX,
                                      int32_t padY, int32_t viaNo, int32_t aperture);
