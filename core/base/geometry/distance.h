// Distances, nearest end points and extent tests. "The line" is the infinite
// line through (x1, y1) and (x2, y2).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// The distance of two points, rounded.
QNT_API int32_t Distance_Pnt_to_Pnt(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Distance from p to the line; the distance to (x1, y1) when the two points
// coincide. DistanceFF is the same function; Distance rounds it.
QNT_API double DistanceF(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
QNT_API double DistanceFF(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
QNT_API int32_t Distance(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The end point nearer to p; *code (may be null) 2 for P2 when it is more
// than 5 units nearer, 1 for P1 when P1 is, 0 (and P1) otherwise.
QNT_API FmtXY NearestPoint(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int* code);
// The arc end reached first when turning about the centre from p's direction,
// counterclockwise for flag 0, clockwise for flag 1. *code (may be null) 1
// for P1, 2 for P2, 0 (and P1) when the ends are within 5 units.
QNT_API FmtXY NearstPointArc(int32_t cx, int32_t cy, int32_t unused, int flag, int32_t px, int32_t py, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, int* code);
// Extent test only: 0 within the segment's x and y range (borders included),
// 1 below the smaller x (or y), 2 above the larger. Horizontal segments test
// only x, vertical ones only y.
QNT_API int OnLinePointCheck(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
