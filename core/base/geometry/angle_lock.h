// The angle lock: bends the point under the cursor to the allowed directions
// before it becomes the next vertex of a trace or figure line.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// The cursor point (cx, cy) snapped to one of the eight directions from the
// start (x0, y0); the direction is judged by the slope from the start to the
// direction point (dx, dy).
QNT_API FmtXY MP_RoundLock(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t dx, int32_t dy);
// 1 when the segment is clearly closer to an axis than to a diagonal (one
// extent 0, or the larger at least 1.3 times the smaller), else 0.
QNT_API int MP_IsAbleToAutoLock(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// With the auto lock on (mode 2 or 3), the corner point of the two-leg path
// from (x0, y0) to (x1, y1); otherwise (x1, y1).
QNT_API FmtXY MP_RoundAutoLock(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
