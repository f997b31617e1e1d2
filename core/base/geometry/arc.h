// Arc centres, angles and positions on arcs, arc lengths and arc extents.
// Unless a function takes a direction flag, an arc runs counterclockwise from
// start to end about its centre; start == end is a full circle.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// Centre of the circle of radius r through both points, on the right of the
// chord for flag 1 and on its left for flag 0: 0 with the centre (the chord's
// midpoint when r is exactly half the chord), 1 for equal points, 2 when r is
// below half the chord (nothing written).
QNT_API int16_t Get2PArcCenterPoint(int side, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r,
                                    FmtXY* centre);
// Both candidate centres: 2 with the left one first, 1 with the midpoint when
// r is exactly half the chord, -1 for equal points, -2 when r is too small.
QNT_API int16_t Get2CenterPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, FmtXY out[2]);
// Centre and radius of the circle through three points: 0, or -1 without
// output when the points are collinear.
QNT_API int16_t Get3PArcParam(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                              FmtXY* centre, int32_t* radius);
// Midpoint of the counterclockwise arc from P1 to P2 (offsets truncated).
QNT_API FmtXY Get_Circum_Center(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r);

// Pseudo-angle in [0, 4) of an offset (dx, dy) from a centre: a cheap
// monotone stand-in for the direction of a point on or near the circle.
QNT_API double ArcAngleCalc(double dx, double dy, double r);
QNT_API double drcArcAngleCal(int32_t dx, int32_t dy, int32_t r);
// 1 when p lies outside the arc's angle range, 0 inside; the distance from
// the centre is not tested. A full circle contains every point.
QNT_API int OnArcPointCheck(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex,
                            int32_t ey, int32_t r);
// 0 when the rounded distance of p from the centre equals r, 1 inside, -1
// outside.
QNT_API int16_t CirclePointCheck(int32_t cx, int32_t cy, int32_t r, int32_t px, int32_t py);
// Swept angle in radians (not negative) from P1 to P2 about the centre,
// counterclockwise for flag 0, clockwise for flag 1; 2π when P1 == P2.
QNT_API double GetArcAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int flag);
// Length of the counterclockwise arc between two angles in degrees; the full
// circumference when they are equal.
QNT_API double GetArcDistance(double r, double start, double end);
// Rounded arc length from P1 to P2 (flag 0) or from P2 to P1 (flag 1),
// counterclockwise.
QNT_API int32_t GetArcDistance2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int flag, int32_t cx, int32_t cy,
                                int32_t r);
// dtol(sqrt(a² - b²) + d); a leg longer than the hypotenuse counts as 0.
QNT_API int32_t Get_RemainingSideDist(int32_t a, int32_t b, double d);
// dtol(sqrt(a² + b²) + d).
QNT_API int32_t Get_SlantLineDist(int32_t a, int32_t b, double d);

// Quadrants about a centre: 0 x >= cx, y >= cy; 1 x < cx, y >= cy;
// 2 x < cx, y < cy; 3 x >= cx, y < cy. Returns the number of quadrant
// boundaries crossed counterclockwise from start to end (4 for a full turn
// inside one quadrant).
QNT_API int Arc_Direction(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy,
                          int* start_quadrant, int* end_quadrant);
// The {min, max} box of a counterclockwise arc.
QNT_API void Arc_MinMaxPointGet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                                FmtXY* min, FmtXY* max);
