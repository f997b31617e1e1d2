// Rounding, points, rectangles and containment of the plane geometry.
// Every function is pure: arguments by value or caller-owned out-parameters,
// no state, no allocation.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// The one rounding rule of the kernel: halves away from zero (2.5 -> 3,
// -2.5 -> -3). Values beyond the int range are clamped, NaN gives 0.
// Inline: the void engine rounds every crossing it finds.
inline int32_t dtol(double v) {
  // Out-of-range conversions are undefined in C++; a runaway result of a
  // degenerate construction is clamped instead.
  if (std::isnan(v)) return 0;
  double r = v >= 0 ? v + 0.5 : v - 0.5;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

QNT_API FmtXY MakeFmtXY(int32_t x, int32_t y);
// (x + dx, y + dy); the two are the same function.
QNT_API FmtXY PointOffset(int32_t x, int32_t y, int32_t dx, int32_t dy);
QNT_API FmtXY PointMove(int32_t x, int32_t y, int32_t dx, int32_t dy);
// Exchanges the two points; returns the first one's new value.
QNT_API FmtXY SwapPoint(FmtXY* a, FmtXY* b);
QNT_API int IsEqualPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// 1 when the points are closer than 5 units (squared distance below 25).
// Inline, in integers: the void engine asks it of every crossing it finds.
inline int IsNearlyPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  return dx > -5 && dx < 5 && dy > -5 && dy < 5 && dx * dx + dy * dy < 25 ? 1 : 0;
}

// The box {left, top, right, bottom} grown to take in (x, y).
QNT_API void UpdateRect_pnt(LtrbRect* out, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int32_t x, int32_t y);
// Widens r on every side to take in the second rectangle.
QNT_API void AreaMinMaxPointMarge(MinMaxRect* r, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy);
// The box corners (x1, y1), (x2, y1), (x2, y2), (x1, y2).
QNT_API void OppositeAnglePnt2BoxPnt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FmtXY out[4]);
// The smaller and the larger x and y of the two points.
QNT_API void Lin_MinMaxPointGet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FmtXY* min, FmtXY* max);
// 1 when the boxes are apart; touching boxes (no common width or height)
// count as apart.
QNT_API int IsSeparateRect(const LtrbRect& a, const LtrbRect& b);
// 1 when the boxes are apart; touching boxes do not count as apart.
QNT_API int IsSeparateRect2(const LtrbRect& a, const LtrbRect& b);
// 1 when p lies in the w x h box about the centre (halves truncated), borders
// included.
QNT_API int PointInRectCheck(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t px, int32_t py);
// 1 when p lies within the circle of diameter d (radius d/2 truncated) by the
// rounded distance, borders included.
QNT_API int PointInCircleCheck(int32_t cx, int32_t cy, int32_t d, int32_t px, int32_t py);
// 1 when any of the count points lies inside the box of the two corners (given
// in any order), borders included; 0 for none or count 0.
QNT_API int FigPointInBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const FmtXY* points, int count);
