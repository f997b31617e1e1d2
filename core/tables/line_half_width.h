// Half the outer x width of a line-table row's aperture: the half width that
// tapers record for the line they sit on.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

// Rounded toward zero; 0 when the row names no aperture or a table is missing.
int32_t TLL_HalfApertureWidth(DDMContext* ctx, int32_t lineNo);
