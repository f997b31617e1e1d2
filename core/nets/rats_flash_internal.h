// The rats flash of one via row, shared by the ratsnest creation.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

// Puts the aperture (flag 1, kind 2) into via row viaNo on the level's via
// layer and reports the row; nothing for an aperture below 1 or a level
// without via layer.
void SetRowAperture(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t aperture);
