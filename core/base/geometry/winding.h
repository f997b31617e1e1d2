// Crossing codes of outline elements against the horizontal ray from a point
// toward -x, summed by callers to decide whether a point lies inside a closed
// outline of lines and arcs.
//
// Codes: 0 no crossing; +-3 the element crosses the ray's line between its
// ends, +-2 at its end point, +-1 at its start point (negative for an upward
// element); 10 a horizontal element lying on the ray's line; 20 inside a full
// circle; 30 the point lies on the element.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

QNT_API int LineWindingNumber(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// flag 1: the arc runs counterclockwise from (x1, y1) to (x2, y2); flag 0:
// clockwise.
QNT_API int ArcWindingNumber(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx,
                             int32_t cy, int32_t r, int flag);
