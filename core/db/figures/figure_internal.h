// What the figure kinds share inside the library and show their tests.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"

// PDL_GetMinMaxPoint with the line width given.
MinMaxRect* PdlGrownExtent(MinMaxRect* rect, const QNFigRec* rec, int32_t width);
