// Intersections of lines, segments, circles and arcs. Arcs run
// counterclockwise from start to end about their centre; start == end is a
// full circle. Crossings up to 5 units beyond a segment's extent still count.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// Crossing of two lines in coefficient form, rounded. No test for parallel
// lines (their result is meaningless but finite).
QNT_API FmtXY Kouten(double a1, double b1, double c1, double a2, double b2, double c2);
// As Kouten; parallel lines set *parallel to 1 and give (0, 0), else 0.
QNT_API FmtXY KoutenEx(double a1, double b1, double c1, double a2, double b2, double c2, int* parallel);
// Foot of the perpendicular from p onto the line (a, b, c).
QNT_API FmtXY Kouten_ChokkouSen2(int32_t px, int32_t py, double a, double b, double c);
// Foot of the perpendicular from p onto the line through the two points.
QNT_API FmtXY Kouten_ChokkouSen(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Crossing of the lines through points 1-2 and 3-4; no test for parallel lines.
QNT_API FmtXY Kouten_LineLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                              int32_t y4);
// As Kouten_LineLine; *crossing is 1 when the lines are not parallel, else 0.
QNT_API FmtXY Kouten_LineLineforCmove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                                      int32_t x4, int32_t y4, int16_t* crossing);
// 1 when the two lines are not parallel, 0 when they are.
QNT_API int16_t Kouten_Count_Check(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                                   int32_t x4, int32_t y4);
// 0 when parallel; else 1 with the crossing of the infinite lines.
QNT_API int LineLineCrossPointCalc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                                   int32_t x4, int32_t y4, FmtXY* out);
// Crossing of segments P1-P2 and P3-P4 (5-unit tolerance beyond the ends):
// 1 with the point, 0 when they miss, -1 for parallel lines with a zero
// cross term (overlapping lines, and every pair of vertical lines), 0 for
// other parallel lines.
QNT_API int LineLineCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4, FmtXY* out);

// Crossings of segment P1-P2 and an arc: the number accepted (0, 1, 2) in
// out[0..], or -1 when the line only touches the circle and the contact was
// accepted.
QNT_API int LineArcCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
                         int32_t ey, int32_t cx, int32_t cy, int32_t r, FmtXY out[2]);
// Crossings of the infinite line through P1-P2 and the full circle, exact
// comparisons: 0, 1 or 2; unused output slots are (0, 0).
QNT_API int LineArcCrossPointCalc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy,
                                  int32_t r, FmtXY out[2]);
// Crossings of two full circles, coordinates truncated toward zero: 0, 1
// (outer tangency, the point in both slots), 2, or 3 for identical circles.
QNT_API int ArcArcCrossPointCalc(int32_t cx1, int32_t cy1, int32_t r1, int32_t cx2, int32_t cy2, int32_t r2,
                                 FmtXY out[2]);
