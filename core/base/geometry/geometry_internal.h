// Geometry functions that only the core library calls (not exported), and the
// small helpers the geometry modules share.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/geometry/geometry_types.h"

// {cx - w/2, cy + h/2, cx + w/2, cy - h/2}, halves truncated toward zero.
void DDM_MakeRectFromCenter(LtrbRect* out, int32_t cx, int32_t cy, int32_t w, int32_t h);
// Lin_MinMaxPointGet widened by (wx/2, wy/2) on each side.
void Lin_MinMaxPointGetWidth(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t wx, int32_t wy, FmtXY* min,
                             FmtXY* max);
// Direction in radians [0, 2π), exact on the axes and on diagonals straight to
// one part in a thousand; -1 for a zero vector.
double GetAngleRad(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Direction in [-π, π] of the left (flag 0) or right (flag 1) normal of the
// segment at (x2, y2); 0 for a segment without length.
double ChokkouSenAngle(int side, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// (x + dtol(cos t·d), y + dtol(sin t·d)).
FmtXY XYDistAngleRad(int32_t x, int32_t y, int32_t d, double radians);

// Intersections of the line (a, b, c) and the full circle: 0, 1 (tangent
// within 5 units) or 2 (points in x[], y[]); 0 when (a, b) is no line.
int Kouten_LineCircle(double a, double b, double c, double cx, double cy, double r, double x[2], double y[2]);
// Intersections of two full circles: -1 same circle, 0, 1 (tangent within 5
// units) or 2.
int Kouten_CircleCircle(double cx1, double cy1, double r1, double cx2, double cy2, double r2, double x[2],
                        double y[2]);
inline double DistanceSquare(double u, double v) { return u * u + v * v; }
// Square of DistanceF.
double DistanceSquare_Pnt_to_Line(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Crossings of two arcs: -1 same circle, else the number accepted on both.
int ArcArcCrossPointCalcEx(int32_t sx1, int32_t sy1, int32_t ex1, int32_t ey1, int32_t cx1, int32_t cy1,
                           int32_t r1, int32_t sx2, int32_t sy2, int32_t ex2, int32_t ey2, int32_t cx2,
                           int32_t cy2, int32_t r2, FmtXY out[2]);
// As LineArcCross for the infinite line through P1-P2.
int InfLineArcCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                    int32_t cx, int32_t cy, int32_t r, FmtXY out[2]);
// -1 inside (squared distance below r² - 25), 1 outside (above r² + 25), 0 on
// the circle.
int CirclePointSide(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r);

// Arc_MinMaxPointGet of the arc (start and end exchanged when flag is set),
// widened by w/2 on every side.
void Arc_MinMaxPointGetWidth(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                             int flag, int32_t w, FmtXY* min, FmtXY* max);

// The corner point of a two-leg path from (x0, y0) to (x1, y1) whose legs run
// in the directions the lock angle allows.
FmtXY MP_AutoLockCorner(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int axis_first, int lock_angle);

// Shared helpers of the geometry modules.

// True when the unrounded point lies on the counterclockwise arc by its angle
// (always for a full circle, and within 5 units of either end).
bool ArcAcceptsPoint(double px, double py, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy);
// v truncated toward zero, clamped to the int range.
inline int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
