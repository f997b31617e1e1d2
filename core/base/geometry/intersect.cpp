// Intersections of lines, segments, circles and arcs.
//
// NOTES ON THE DESIGN
// (1) Candidates are computed in doubles and rounded with dtol only when they
//     are written out; the arc and extent tests see the unrounded values.
// (2) The 5-unit tolerance (kGeoNearUnits) applies to crossings beyond a
//     segment's extent, to arc ends and to tangency; everything else compares
//     exactly.
// (3) Degenerate input (zero-length lines, coincident centres) never reaches a
//     division or an arccosine outside [-1, 1].
#include "core/base/geometry/intersect.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"

namespace {

double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

double Direction0To2Pi(double dx, double dy) {
  double t = std::atan2(dy, dx);
  return t < 0 ? t + kGeoTwoPi : t;
}

// True when v lies strictly within [lo - 5, hi + 5].
bool WithinExtent(double v, int32_t e1, int32_t e2) {
  return v > double(std::min(e1, e2)) - kGeoNearUnits && v < double(std::max(e1, e2)) + kGeoNearUnits;
}

}  // namespace

bool ArcAcceptsPoint(double px, double py, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx,
                     int32_t cy) {
  if (sx == ex && sy == ey) return true;  // full circle
  const double near2 = double(kGeoNearUnits) * kGeoNearUnits;
  if (DistanceSquare(px - sx, py - sy) < near2 || DistanceSquare(px - ex, py - ey) < near2) return true;
  double s = Direction0To2Pi(double(sx) - cx, double(sy) - cy);
  double e = Direction0To2Pi(double(ex) - cx, double(ey) - cy);
  double p = Direction0To2Pi(px - cx, py - cy);
  return s <= e ? (s <= p && p <= e) : (p > s || p < e);
}

FmtXY KoutenEx(double a1, double b1, double c1, double a2, double b2, double c2, int* parallel) {
  double d = a1 * b2 - b1 * a2;
  if (d == 0) {
    *parallel = 1;
    return FmtXY{0, 0};
  }
  *parallel = 0;
  return FmtXY{dtol((b1 * c2 - b2 * c1) / d), dtol((c1 * a2 - c2 * a1) / d)};
}

FmtXY Kouten(double a1, double b1, double c1, double a2, double b2, double c2) {
  int parallel;
  return KoutenEx(a1, b1, c1, a2, b2, c2, &parallel);
}

FmtXY Kouten_ChokkouSen2(int32_t px, int32_t py, double a, double b, double c) {
  return Kouten(a, b, c, b, -a, -(px * b - py * a));
}

FmtXY Kouten_ChokkouSen(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double a, b, c;
  Chokusen(x1, y1, x2, y2, &a, &b, &c);
  return Kouten_ChokkouSen2(px, py, a, b, c);
}

FmtXY Kouten_LineLineforCmove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                              int32_t y4, int16_t* crossing) {
  double a1, b1, c1, a2, b2, c2;
  Chokusen(x1, y1, x2, y2, &a1, &b1, &c1);
  Chokusen(x3, y3, x4, y4, &a2, &b2, &c2);
  int parallel;
  FmtXY p = KoutenEx(a1, b1, c1, a2, b2, c2, &parallel);
  *crossing = parallel ? 0 : 1;
  return p;
}

FmtXY Kouten_LineLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                      int32_t y4) {
  int16_t crossing;
  return Kouten_LineLineforCmove(x1, y1, x2, y2, x3, y3, x4, y4, &crossing);
}

int16_t Kouten_Count_Check(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                           int32_t y4) {
  int16_t crossing;
  Kouten_LineLineforCmove(x1, y1, x2, y2, x3, y3, x4, y4, &crossing);
  return crossing;
}

int LineLineCrossPointCalc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                           int32_t y4, FmtXY* out) {
  int16_t crossing;
  FmtXY p = Kouten_LineLineforCmove(x1, y1, x2, y2, x3, y3, x4, y4, &crossing);
  if (!crossing) return 0;
  *out = p;
  return 1;
}

int LineLineCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                  FmtXY* out) {
  double a1, b1, c1, a2, b2, c2;
  Chokusen(x1, y1, x2, y2, &a1, &b1, &c1);
  Chokusen(x3, y3, x4, y4, &a2, &b2, &c2);
  double d = a1 * b2 - b1 * a2;
  if (d == 0) return b2 * c1 - b1 * c2 == 0 ? -1 : 0;
  double x = (b1 * c2 - b2 * c1) / d;
  double y = -(a1 * c2 - a2 * c1) / d;
  if (std::fabs(x) > 150000000.0 || std::fabs(y) > 150000000.0) return 0;
  if (!WithinExtent(x, x1, x2) || !WithinExtent(y, y1, y2) || !WithinExtent(x, x3, x4) || !WithinExtent(y, y3, y4))
    return 0;
  *out = FmtXY{dtol(x), dtol(y)};
  return 1;
}

int Kouten_LineCircle(double a, double b, double c, double cx, double cy, double r, double x[2], double y[2]) {
  double n2 = a * a + b * b;
  if (n2 == 0) return 0;  // not a line
  double side = a * cx + b * cy + c;
  double u = std::fabs(side) / std::sqrt(n2);
  double fx = cx - side * a / n2, fy = cy - side * b / n2;  // foot from the centre
  if (std::fabs(r - u) < kGeoNearUnits) {
    // Tangent: halfway between the line and the circle, toward the line.
    double dx = fx - cx, dy = fy - cy;
    if (u == 0) {  // a tiny circle on the line: take the line's direction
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
  if (u < kGeoNearUnits) {
    g = std::atan2(-b, -a);
    h = kGeoHalfPi;
  } else {
    g = std::atan2(fy - cy, fx - cx);
    h = SafeAcos(u / r);
  }
  x[0] = cx + r * std::cos(g + h);
  y[0] = cy + r * std::sin(g + h);
  x[1] = cx + r * std::cos(g - h);
  y[1] = cy + r * std::sin(g - h);
  return 2;
}

int Kouten_CircleCircle(double cx1, double cy1, double r1, double cx2, double cy2, double r2, double x[2],
                        double y[2]) {
  if (dtol(cx1) == dtol(cx2) && dtol(cy1) == dtol(cy2)) return dtol(r1) == dtol(r2) ? -1 : 0;
  double dx = cx2 - cx1, dy = cy2 - cy1;
  double t = std::sqrt(dx * dx + dy * dy);
  auto point_from = [&](double bx, double by, double ux, double uy, double dist) {
    x[0] = bx + ux / t * dist;
    y[0] = by + uy / t * dist;
  };
  if (std::fabs(t - (r1 + r2)) < kGeoNearUnits) {
    point_from(cx1, cy1, dx, dy, r1 + (t - r1 - r2) / 2);
    return 1;
  }
  if (std::fabs(t - std::fabs(r1 - r2)) < kGeoNearUnits) {
    if (r1 > r2)
      point_from(cx1, cy1, dx, dy, r1 + (t - (r1 - r2)) / 2);
    else
      point_from(cx2, cy2, -dx, -dy, r2 + (t - (r2 - r1)) / 2);
    return 1;
  }
  if (t > r1 + r2 || r1 > t + r2 || r2 > t + r1) return 0;
  double d = std::atan2(dy, dx);
  double e = r1 > 0 ? SafeAcos((r1 * r1 - r2 * r2 + t * t) / (2 * t) / r1) : 0;
  x[0] = cx1 + r1 * std::cos(d + e);
  y[0] = cy1 + r1 * std::sin(d + e);
  x[1] = cx1 + r1 * std::cos(d - e);
  y[1] = cy1 + r1 * std::sin(d - e);
  return 2;
}

namespace {

// Shared tail of the line-arc crossings: filters the candidates of
// Kouten_LineCircle by the segment's extent (when asked) and the arc rule.
int LineArcFilter(bool segment_only, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy,
                  int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r, FmtXY out[2]) {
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

}  // namespace

int LineArcCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                 int32_t cx, int32_t cy, int32_t r, FmtXY out[2]) {
  return LineArcFilter(true, x1, y1, x2, y2, sx, sy, ex, ey, cx, cy, r, out);
}

int InfLineArcCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
                    int32_t ey, int32_t cx, int32_t cy, int32_t r, FmtXY out[2]) {
  return LineArcFilter(false, x1, y1, x2, y2, sx, sy, ex, ey, cx, cy, r, out);
}

int ArcArcCrossPointCalcEx(int32_t sx1, int32_t sy1, int32_t ex1, int32_t ey1, int32_t cx1, int32_t cy1,
                           int32_t r1, int32_t sx2, int32_t sy2, int32_t ex2, int32_t ey2, int32_t cx2,
                           int32_t cy2, int32_t r2, FmtXY out[2]) {
  double px[2], py[2];
  int n = Kouten_CircleCircle(cx1, cy1, r1, cx2, cy2, r2, px, py);
  if (n < 1) return n;
  int accepted = 0;
  for (int i = 0; i < n; ++i) {
    if (!ArcAcceptsPoint(px[i], py[i], sx1, sy1, ex1, ey1, cx1, cy1)) continue;
    if (!ArcAcceptsPoint(px[i], py[i], sx2, sy2, ex2, ey2, cx2, cy2)) continue;
    out[accepted++] = FmtXY{dtol(px[i]), dtol(py[i])};
  }
  return accepted;
}

int LineArcCrossPointCalc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                          FmtXY out[2]) {
  out[0] = out[1] = FmtXY{0, 0};
  double dx = double(x2) - x1, dy = double(y2) - y1;
  auto put = [&](int i, double x, double y) { out[i] = FmtXY{dtol(x), dtol(y)}; };
  if (dx != 0 && dy != 0) {
    double fx = cx, fy = cy;
    if (!((x1 == cx && y1 == cy) || (x2 == cx && y2 == cy))) {
      double m = dy / dx;  // foot of the perpendicular from the centre
      fx = (m * m * x1 + m * (double(cy) - y1) + cx) / (m * m + 1);
      fy = y1 + m * (fx - x1);
    }
    double d = std::hypot(fx - cx, fy - cy);
    if (d > r) return 0;
    if (d < kGeoCentreOnLineUnits) {
      double len = Distance_Pnt_to_Pnt(x1, y1, x2, y2);
      put(0, cx + dx * r / len, cy + dy * r / len);
      put(1, cx - dx * r / len, cy - dy * r / len);
      return 2;
    }
    if (d == r) {
      put(0, fx, fy);
      return 1;
    }
    double g = std::atan2(fy - cy, fx - cx), h = SafeAcos(d / r);
    put(0, cx + r * std::cos(g + h), cy + r * std::sin(g + h));
    put(1, cx + r * std::cos(g - h), cy + r * std::sin(g - h));
    return 2;
  }
  bool horizontal = dy == 0;
  double k = horizontal ? std::fabs(double(y1) - cy) : std::fabs(double(x1) - cx);
  if (k > r) return 0;
  if (k == r) {
    put(0, horizontal ? cx : x1, horizontal ? y1 : cy);
    return 1;
  }
  double s = std::sqrt(double(r) * r - k * k);
  if (horizontal) {
    put(0, cx + s, y1);
    put(1, cx - s, y1);
  } else {
    put(0, x1, cy + s);
    put(1, x1, cy - s);
  }
  return 2;
}

int ArcArcCrossPointCalc(int32_t cx1, int32_t cy1, int32_t r1, int32_t cx2, int32_t cy2, int32_t r2, FmtXY out[2]) {
  double dx = double(cx2) - cx1, dy = double(cy2) - cy1;
  double t = std::sqrt(dx * dx + dy * dy);
  double sum = double(r1) + r2;
  if (sum < t || r1 > r2 + t || r2 > r1 + t) return 0;
  auto put = [&](int i, double angle) {
    out[i] = FmtXY{TruncToInt(cx1 + r1 * std::cos(angle)), TruncToInt(cy1 + r1 * std::sin(angle))};
  };
  double d = std::atan2(dy, dx);
  if (t == 0) {
    // Identical circles (concentric unequal ones were refused above): every
    // point is common; the two slots get the point at direction 0 instead of
    // the undefined result of a zero divisor.
    put(0, 0);
    put(1, 0);
    return 3;
  }
  if (sum == t) {
    put(0, d);
    put(1, d);
    return 1;
  }
  double e = r1 > 0 ? SafeAcos(((double(r1) * r1 - double(r2) * r2 + t * t) / (2 * t)) / r1) : 0;
  put(0, d + e);
  put(1, d - e);
  return 2;
}
