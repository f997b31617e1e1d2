// The arc and crossing kernels as they were written with angles, kept as the
// reference the kernels that decide without trigonometry must match bit for
// bit.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"

namespace angle_ref {

// Rounding can push a cosine just past 1 or -1, where acos would return NaN.
inline double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

// atan2 gives -pi to pi, and negative angles move up a full turn. A tiny negative angle can round
// to exactly kGeoTwoPi, so the upper end can occur.
inline double Direction0To2Pi(double dx, double dy) {
  double t = std::atan2(dy, dx);
  return t < 0 ? t + kGeoTwoPi : t;
}

// The margin on both sides lets a horizontal or vertical segment, whose extent in one axis is
// zero, still accept points. Both limits are exclusive.
inline bool WithinExtent(double v, int32_t e1, int32_t e2) {
  return v > double(std::min(e1, e2)) - kGeoNearUnits && v < double(std::max(e1, e2)) + kGeoNearUnits;
}

// Equal ends mean a full circle and accept every point. Points near an end are accepted before any
// angle is compared.
inline bool ArcAcceptsPoint(double px, double py, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx,
                            int32_t cy) {
  if (sx == ex && sy == ey) return true;
  const double near2 = double(kGeoNearUnits) * kGeoNearUnits;
  auto d2 = [](double u, double v) { return u * u + v * v; };
  if (d2(px - sx, py - sy) < near2 || d2(px - ex, py - ey) < near2) return true;
  double s = Direction0To2Pi(double(sx) - cx, double(sy) - cy);
  double e = Direction0To2Pi(double(ex) - cx, double(ey) - cy);
  double p = Direction0To2Pi(px - cx, py - cy);
  // When s > e the arc runs through angle 0: from 350 to 10 degrees it takes 355 and 5 but not
  // 180. The ends count in the first form and not in the second, and a matching kernel has to keep
  // that difference.
  return s <= e ? (s <= p && p <= e) : (p > s || p < e);
}

// Crosses the line a*x + b*y + c = 0 with a circle and returns the number of points. (fx, fy) is
// the foot of the perpendicular from the centre and u its distance.
inline int Kouten_LineCircle(double a, double b, double c, double cx, double cy, double r, double x[2],
                             double y[2]) {
  double n2 = a * a + b * b;
  if (n2 == 0) return 0;
  double side = a * cx + b * cy + c;
  double u = std::fabs(side) / std::sqrt(n2);
  double fx = cx - side * a / n2, fy = cy - side * b / n2;
  // Near tangency gives one point, halfway between circle and line: with r = 100 and u = 98 within
  // the tolerance, it lies 99 from the centre. If u is 0 the foot gives no direction, so the
  // line's own direction is used.
  if (std::fabs(r - u) < kGeoNearUnits) {
    double dx = fx - cx, dy = fy - cy;
    if (u == 0) {
      dx = -b;
      dy = a;
    }
    double len = std::sqrt(dx * dx + dy * dy);
    double t = (r + u) / 2;
    x[0] = cx + dx / len * t;
    y[0] = cy + dy / len * t;
    return 1;
  }
  if (u > r) return 0;
  double g, h;
  // A foot this close to the centre gives no reliable direction. The line's normal replaces it,
  // with a quarter turn to each side, so the small offset u is ignored.
  if (u < kGeoNearUnits) {
    g = std::atan2(-b, -a);
    h = kGeoHalfPi;
  } else {
    g = std::atan2(fy - cy, fx - cx);
    h = SafeAcos(u / r);
  }
  // The point at g + h comes first; callers keep this order. With r = 50 and u = 30, cos h is 0.6
  // and the points lie 40 to either side of the foot.
  x[0] = cx + r * std::cos(g + h);
  y[0] = cy + r * std::sin(g + h);
  x[1] = cx + r * std::cos(g - h);
  y[1] = cy + r * std::sin(g - h);
  return 2;
}

inline int Kouten_CircleCircle(double cx1, double cy1, double r1, double cx2, double cy2, double r2, double x[2],
                               double y[2]) {
  // Centres that round to the same point return -1 for equal radii and 0 otherwise. Past this line
  // the centres differ, so the divisions by t are not by zero.
  if (dtol(cx1) == dtol(cx2) && dtol(cy1) == dtol(cy2)) return dtol(r1) == dtol(r2) ? -1 : 0;
  double dx = cx2 - cx1, dy = cy2 - cy1;
  double t = std::sqrt(dx * dx + dy * dy);
  auto point_from = [&](double bx, double by, double ux, double uy, double dist) {
    x[0] = bx + ux / t * dist;
    y[0] = by + uy / t * dist;
  };
  // Touching from outside, the gap or overlap is split evenly: radii 30 and 20 at distance 52 put
  // the point 31 from the first centre.
  if (std::fabs(t - (r1 + r2)) < kGeoNearUnits) {
    point_from(cx1, cy1, dx, dy, r1 + (t - r1 - r2) / 2);
    return 1;
  }
  // Touching from inside, the point is measured from the larger circle's centre through the
  // smaller one's: 50 and 20 at distance 32 give 51.
  if (std::fabs(t - std::fabs(r1 - r2)) < kGeoNearUnits) {
    if (r1 > r2)
      point_from(cx1, cy1, dx, dy, r1 + (t - (r1 - r2)) / 2);
    else
      point_from(cx2, cy2, -dx, -dy, r2 + (t - (r2 - r1)) / 2);
    return 1;
  }
  if (t > r1 + r2 || r1 > t + r2 || r2 > t + r1) return 0;
  double d = std::atan2(dy, dx);
  // Law of cosines for the angle at the first centre: radii 30 and 40 at distance 50 give a cosine
  // of 0.6.
  double e = r1 > 0 ? SafeAcos((r1 * r1 - r2 * r2 + t * t) / (2 * t) / r1) : 0;
  x[0] = cx1 + r1 * std::cos(d + e);
  y[0] = cy1 + r1 * std::sin(d + e);
  x[1] = cx1 + r1 * std::cos(d - e);
  y[1] = cy1 + r1 * std::sin(d - e);
  return 2;
}

// Returns -1 for an accepted tangent point, which is in out[0], and otherwise the number of
// accepted points. The filters see the unrounded values; rounding comes last.
inline int LineArcFilter(bool segment_only, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx,
                         int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r, FmtXY out[2]) {
  double a, b, c, px[2], py[2];
  Chokusen(x1, y1, x2, y2, &a, &b, &c);
  int n = Kouten_LineCircle(a, b, c, cx, cy, r, px, py);
  if (n < 1) return n;
  bool tangent = n == 1;
  int accepted = 0;
  for (int i = 0; i < n; ++i) {
    if (segment_only && (!WithinExtent(px[i], x1, x2) || !WithinExtent(py[i], y1, y2))) continue;
    if (!ArcAcceptsPoint(px[i], py[i], sx, sy, ex, ey, cx, cy)) continue;
    out[accepted++] = FmtXY{dtol(px[i]), dtol(py[i])};
  }
  return tangent && accepted > 0 ? -1 : accepted;
}

inline int ArcArcCrossPointCalcEx(int32_t sx1, int32_t sy1, int32_t ex1, int32_t ey1, int32_t cx1, int32_t cy1,
                                  int32_t r1, int32_t sx2, int32_t sy2, int32_t ex2, int32_t ey2, int32_t cx2,
                                  int32_t cy2, int32_t r2, FmtXY out[2]) {
  double px[2], py[2];
  int n = Kouten_CircleCircle(cx1, cy1, r1, cx2, cy2, r2, px, py);
  // Here -1 means the circles coincide and out is not written, unlike the -1 of LineArcFilter.
  if (n < 1) return n;
  int accepted = 0;
  for (int i = 0; i < n; ++i) {
    if (!ArcAcceptsPoint(px[i], py[i], sx1, sy1, ex1, ey1, cx1, cy1)) continue;
    if (!ArcAcceptsPoint(px[i], py[i], sx2, sy2, ex2, ey2, cx2, cy2)) continue;
    out[accepted++] = FmtXY{dtol(px[i]), dtol(py[i])};
  }
  return accepted;
}

// The midpoint of the counterclockwise arc from S to E by its ends' angles,
// as the void engine's contours work it out.
inline FmtXY ArcMidPoint(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r) {
  auto positive = [](double y, double x) {
    double a = std::atan2(y, x);
    return a < 0 ? a + kGeoTwoPi : a;
  };
  double a0 = positive(double(sy) - cy, double(sx) - cx);
  double a1 = positive(double(ey) - cy, double(ex) - cx);
  // An end at or before the start gets a full turn: 350 to 10 degrees becomes 350 to 370, with the
  // middle at 360. Equal ends give the point opposite the start.
  if (a1 <= a0) a1 += kGeoTwoPi;
  double m = (a0 + a1) / 2;
  return FmtXY{TruncToInt(cx + r * std::cos(m)), TruncToInt(cy + r * std::sin(m))};
}

}  // namespace angle_ref
