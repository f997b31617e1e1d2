// The drawn straight part of the segment that begins at a string point: from
// the point (straight kinds) or from a fillet corner's tangent point toward
// the next point, to the next point.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

// False for other point kinds and for a fillet that cannot be computed.
bool SigSegmentFrom(DDMContext* ctx, const void* string, int32_t i, FmtXY* start, FmtXY* end);
