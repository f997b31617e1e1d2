// Crossing codes of lines and arcs against the horizontal ray from a point
// toward -x (the winding-number test of closed outlines).
//
// NOTES ON THE DESIGN
// (1) The codes of two elements meeting at a vertex on the ray add up to +-3
//     when the outline passes through the ray there and to +-1 when it only
//     touches it; callers rely on these sums, so the tables below are kept
//     exactly.
// (2) An arc end counts as on the ray's line when its y is within 5 units.
#include "core/base/geometry/winding.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"

int CirclePointSide(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r) {
  double d2 = DistanceSquare(double(px) - cx, double(py) - cy);
  double r2 = double(r) * r;
  const double near2 = double(kGeoNearUnits) * kGeoNearUnits;
  return d2 < r2 - near2 ? -1 : d2 > r2 + near2 ? 1 : 0;
}

int LineWindingNumber(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double vx = double(x1) - px, vy = double(y1) - py;
  double ux = double(x2) - px, uy = double(y2) - py;
  if (y1 == y2) {
    if (y1 != py) return 0;
    return std::min(vx, ux) <= 0 && 0 <= std::max(vx, ux) ? 30 : 10;
  }
  if (!(std::min(vx, ux) <= 0 && std::min(vy, uy) <= 0 && 0 <= std::max(vy, uy))) return 0;
  int32_t cross = x1 == x2 ? static_cast<int32_t>(vx) : dtol(vx - vy * (double(x2) - x1) / (double(y2) - y1));
  if (cross > 0) return 0;
  if (cross == 0) return 30;
  int code = uy == 0 ? 2 : vy == 0 ? 1 : 3;
  return y2 >= y1 ? -code : code;
}

namespace {

enum Level { kBelow = 0, kOn = 1, kAbove = 2 };

Level LevelOf(double dy) {
  if (std::fabs(dy) <= kGeoNearUnits) return kOn;
  return dy < 0 ? kBelow : kAbove;
}

}  // namespace

int ArcWindingNumber(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx,
                     int32_t cy, int32_t r, int flag) {
  double vx = double(px) - cx, vy = double(py) - cy;
  if (vx < -r || vy < -r || vy > r) return 0;
  if (x1 == x2 && y1 == y2) return CirclePointSide(px, py, cx, cy, r) == -1 ? 20 : 0;
  // The arc taken counterclockwise.
  int32_t sx = flag ? x1 : x2, sy = flag ? y1 : y2, ex = flag ? x2 : x1, ey = flag ? y2 : y1;
  if (CirclePointSide(px, py, cx, cy, r) == 0 && OnArcPointCheck(px, py, cx, cy, sx, sy, ex, ey, r) == 0) return 30;
  FmtXY hits[2];
  int n = LineArcCross(px, py, -300000000, py, sx, sy, ex, ey, cx, cy, r, hits);
  if (n == 0) return 0;
  if (n == -1 && !IsNearlyPoint(hits[0].x, hits[0].y, x1, y1) && !IsNearlyPoint(hits[0].x, hits[0].y, x2, y2))
    return 0;
  Level start = LevelOf(double(y1) - py), end = LevelOf(double(y2) - py);
  if (n == 1) {
    int sense = flag ? 1 : -1;
    if (start == kOn && end == kOn) {
      double ux = double(x1) - cx, wx = double(x2) - cx;
      if (wx > kGeoNearUnits) return sense;
      if (ux < 6) return 0;
      return 2 * sense;
    }
    // One crossing: rows the start's level, columns the end's.
    const int table[3][3] = {{3 * sense, -2, -3}, {1, 0, -1}, {3, 2, 3 * sense}};
    return table[start][end];
  }
  // Two crossings, or a tangent at an end: independent of the direction.
  static constexpr int kTwo[3][3] = {{0, -2, -3}, {1, 10, -1}, {3, 2, 0}};
  return kTwo[start][end];
}
