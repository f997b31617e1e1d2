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
// (4) The line-arc and arc-arc crossings first work out their two candidates
//     without trigonometry, and only when every decision about them is
//     certain do they answer from those: the segment's extent, the arc rule
//     (ArcSpan::AcceptsNear) and the rounding of each accepted point must come
//     out the same anywhere within the slack. Otherwise, and for tangency,
//     they take the trigonometric points as before. The trigonometric
//     candidate is c + r (cos(γ ± η), sin(γ ± η)), γ the direction of the foot
//     vector D (line) or of the centre line (circles), η the arccosine of k =
//     u / r (line; a quarter turn when the line passes within 5 units of the
//     centre) or of the circles' cosine. The same point is c + r (k ·u ∓ s ·u⊥)
//     with u = D / |D| and s = √((1 - k)(1 + k)), the very k the arccosine
//     gets, so no conditioning enters: atan2, acos, the sum of the angles and
//     the cosine each err by an ulp of at most 2π, the square roots and
//     quotients by a few ulps of 1, and both points lie within 1e-14 (1 + |cx|
//     + |cy| + r) of c + r (cos(γ ± η), sin(γ ± η)). The slack
//     (QuickSlack) is a thousand times that.
#include "core/base/geometry/intersect.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/arc_span.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"

namespace {

double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

// The open box of a segment's ends grown by 5 units on every side: where its
// crossings must lie.
class SegmentReach {
 public:
  SegmentReach(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
      : xlo_(Low(x1, x2)), xhi_(High(x1, x2)), ylo_(Low(y1, y2)), yhi_(High(y1, y2)) {}

  bool Holds(double x, double y) const { return x > xlo_ && x < xhi_ && y > ylo_ && y < yhi_; }
  // Holds for a point known within the slack.
  Verdict HoldsNear(double x, double y, double slack) const {
    if (x + slack <= xlo_ || x - slack >= xhi_ || y + slack <= ylo_ || y - slack >= yhi_) return Verdict::kNo;
    if (x - slack > xlo_ && x + slack < xhi_ && y - slack > ylo_ && y + slack < yhi_) return Verdict::kYes;
    return Verdict::kOpen;
  }

 private:
  static double Low(int32_t e1, int32_t e2) { return double(std::min(e1, e2)) - kGeoNearUnits; }
  static double High(int32_t e1, int32_t e2) { return double(std::max(e1, e2)) + kGeoNearUnits; }

  double xlo_, xhi_, ylo_, yhi_;
};

Verdict BothHold(Verdict a, Verdict b) {
  if (a == Verdict::kNo || b == Verdict::kNo) return Verdict::kNo;
  return a == Verdict::kYes && b == Verdict::kYes ? Verdict::kYes : Verdict::kOpen;
}

// The two points at radius r about (cx, cy) turned either way by η from the
// unit vector (ux, uy), k = cos η, s = sin η; the counterclockwise one first.
void TurnedPoints(double cx, double cy, double r, double ux, double uy, double k, double s, double x[2],
                  double y[2]) {
  x[0] = cx + r * (k * ux - s * uy);
  y[0] = cy + r * (k * uy + s * ux);
  x[1] = cx + r * (k * ux + s * uy);
  y[1] = cy + r * (k * uy - s * ux);
}

// The sine of the turn whose cosine is k, or NaN when |k| >= 1.
double SineOf(double k) {
  const double w = (1 - k) * (1 + k);
  return w > 0 ? std::sqrt(w) : std::nan("");
}

// The points of the candidates 'accepts' finds on the arcs, rounded, when
// each answer and each rounding holds anywhere within the slack; -1 when one
// is open or not a number. Nothing is written then.
template <typename AcceptsNear>
int QuickCrossings(const double x[2], const double y[2], double slack, AcceptsNear accepts, FmtXY out[2]) {
  FmtXY kept[2];
  int n = 0;
  for (int i = 0; i < 2; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return -1;
    const Verdict v = accepts(x[i], y[i]);
    if (v == Verdict::kOpen) return -1;
    if (v == Verdict::kYes && !SureRounding(x[i], y[i], slack, &kept[n++])) return -1;
  }
  std::copy(kept, kept + n, out);
  return n;
}

}  // namespace

bool ArcAcceptsPoint(double px, double py, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx,
                     int32_t cy) {
  return ArcSpan(sx, sy, ex, ey, cx, cy).Accepts(px, py);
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
  if (!SegmentReach(x1, y1, x2, y2).Holds(x, y) || !SegmentReach(x3, y3, x4, y4).Holds(x, y)) return 0;
  *out = FmtXY{dtol(x), dtol(y)};
  return 1;
}

namespace {

// The line (a, b, c) against the circle, up to the trigonometry of
// Kouten_LineCircle: how many points (0, 1 tangent, 2), the centre's distance
// u from the line and the foot (fx, fy) of the perpendicular from the centre.
struct LineMeetsCircle {
  int points;
  double u, fx, fy;
};

LineMeetsCircle LineCircleFoot(double a, double b, double c, double cx, double cy, double r) {
  double n2 = a * a + b * b;
  if (n2 == 0) return LineMeetsCircle{0, 0, 0, 0};  // not a line
  double side = a * cx + b * cy + c;
  double u = std::fabs(side) / std::sqrt(n2);
  double fx = cx - side * a / n2, fy = cy - side * b / n2;  // foot from the centre
  int points = std::fabs(r - u) < kGeoNearUnits ? 1 : u > r ? 0 : 2;
  return LineMeetsCircle{points, u, fx, fy};
}

// Tangent: halfway between the line and the circle, toward the line.
void LineCircleTangent(const LineMeetsCircle& m, double a, double b, double cx, double cy, double r, double* x,
                       double* y) {
  double dx = m.fx - cx, dy = m.fy - cy;
  if (m.u == 0) {  // a tiny circle on the line: take the line's direction
    dx = -b;
    dy = a;
  }
  double len = std::sqrt(dx * dx + dy * dy);
  double t = (r + m.u) / 2;
  *x = cx + dx / len * t;
  *y = cy + dy / len * t;
}

// The secant's points: the direction of the foot turned either way by the
// arccosine of u / r (a quarter turn from the line's normal when the line
// passes within 5 units of the centre).
void LineCircleSecant(const LineMeetsCircle& m, double a, double b, double cx, double cy, double r, double x[2],
                      double y[2]) {
  double g, h;
  if (m.u < kGeoNearUnits) {
    g = std::atan2(-b, -a);
    h = kGeoHalfPi;
  } else {
    g = std::atan2(m.fy - cy, m.fx - cx);
    h = SafeAcos(m.u / r);
  }
  x[0] = cx + r * std::cos(g + h);
  y[0] = cy + r * std::sin(g + h);
  x[1] = cx + r * std::cos(g - h);
  y[1] = cy + r * std::sin(g - h);
}

// LineCircleSecant by square roots, each point within the slack returned
// (note 4).
double QuickLineCircleSecant(const LineMeetsCircle& m, double a, double b, double cx, double cy, double r,
                             double x[2], double y[2]) {
  if (m.u < kGeoNearUnits) {
    const double len = std::sqrt(a * a + b * b);
    TurnedPoints(cx, cy, r, -a / len, -b / len, 0, 1, x, y);
  } else {
    const double dx = m.fx - cx, dy = m.fy - cy, len = std::sqrt(dx * dx + dy * dy), k = m.u / r;
    TurnedPoints(cx, cy, r, dx / len, dy / len, k, SineOf(k), x, y);
  }
  return QuickSlack(cx, cy, r);
}

}  // namespace

int Kouten_LineCircle(double a, double b, double c, double cx, double cy, double r, double x[2], double y[2]) {
  const LineMeetsCircle m = LineCircleFoot(a, b, c, cx, cy, r);
  if (m.points == 1) LineCircleTangent(m, a, b, cx, cy, r, &x[0], &y[0]);
  if (m.points == 2) LineCircleSecant(m, a, b, cx, cy, r, x, y);
  return m.points;
}

namespace {

// Two circles, up to the trigonometry of Kouten_CircleCircle: its answer, with
// a tangent point written; 2 leaves the crossings to CircleCircleSecant.
struct CirclesMeet {
  int points;
  double dx, dy, t;  // from the first centre to the second, and its length
};

CirclesMeet CircleCircleFoot(double cx1, double cy1, double r1, double cx2, double cy2, double r2, double x[2],
                             double y[2]) {
  if (dtol(cx1) == dtol(cx2) && dtol(cy1) == dtol(cy2)) return CirclesMeet{dtol(r1) == dtol(r2) ? -1 : 0, 0, 0, 0};
  double dx = cx2 - cx1, dy = cy2 - cy1;
  double t = std::sqrt(dx * dx + dy * dy);
  auto point_from = [&](double bx, double by, double ux, double uy, double dist) {
    x[0] = bx + ux / t * dist;
    y[0] = by + uy / t * dist;
  };
  const CirclesMeet tangent{1, dx, dy, t};
  if (std::fabs(t - (r1 + r2)) < kGeoNearUnits) {
    point_from(cx1, cy1, dx, dy, r1 + (t - r1 - r2) / 2);
    return tangent;
  }
  if (std::fabs(t - std::fabs(r1 - r2)) < kGeoNearUnits) {
    if (r1 > r2)
      point_from(cx1, cy1, dx, dy, r1 + (t - (r1 - r2)) / 2);
    else
      point_from(cx2, cy2, -dx, -dy, r2 + (t - (r2 - r1)) / 2);
    return tangent;
  }
  if (t > r1 + r2 || r1 > t + r2 || r2 > t + r1) return CirclesMeet{0, dx, dy, t};
  return CirclesMeet{2, dx, dy, t};
}

// The cosine of the turn from the centre line to the crossings, seen from the
// first centre.
double CircleSecantCosine(double r1, double r2, double t) { return (r1 * r1 - r2 * r2 + t * t) / (2 * t) / r1; }

void CircleCircleSecant(const CirclesMeet& m, double cx1, double cy1, double r1, double r2, double x[2],
                        double y[2]) {
  double d = std::atan2(m.dy, m.dx);
  double e = r1 > 0 ? SafeAcos(CircleSecantCosine(r1, r2, m.t)) : 0;
  x[0] = cx1 + r1 * std::cos(d + e);
  y[0] = cy1 + r1 * std::sin(d + e);
  x[1] = cx1 + r1 * std::cos(d - e);
  y[1] = cy1 + r1 * std::sin(d - e);
}

// CircleCircleSecant by square roots, each point within the slack returned
// (note 4); NaN points when the turn is none or half a circle.
double QuickCircleCircleSecant(const CirclesMeet& m, double cx1, double cy1, double r1, double r2, double x[2],
                               double y[2]) {
  const double k = r1 > 0 ? CircleSecantCosine(r1, r2, m.t) : 1;
  TurnedPoints(cx1, cy1, r1, m.dx / m.t, m.dy / m.t, k, SineOf(k), x, y);
  return QuickSlack(cx1, cy1, r1);
}

}  // namespace

int Kouten_CircleCircle(double cx1, double cy1, double r1, double cx2, double cy2, double r2, double x[2],
                        double y[2]) {
  const CirclesMeet m = CircleCircleFoot(cx1, cy1, r1, cx2, cy2, r2, x, y);
  if (m.points == 2) CircleCircleSecant(m, cx1, cy1, r1, r2, x, y);
  return m.points;
}

namespace {

// Shared tail of the line-arc crossings: filters the candidates of
// Kouten_LineCircle by the segment's extent (when asked) and the arc rule.
int LineArcFilter(bool segment_only, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy,
                  int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r, FmtXY out[2]) {
  double a, b, c, px[2], py[2];
  Chokusen(x1, y1, x2, y2, &a, &b, &c);
  const LineMeetsCircle m = LineCircleFoot(a, b, c, cx, cy, r);
  if (m.points == 0) return 0;
  const SegmentReach reach(x1, y1, x2, y2);
  const ArcSpan arc(sx, sy, ex, ey, cx, cy);
  if (m.points == 2) {
    const double slack = QuickLineCircleSecant(m, a, b, cx, cy, r, px, py);
    const int n = QuickCrossings(px, py, slack, [&](double x, double y) {
      const Verdict v = segment_only ? reach.HoldsNear(x, y, slack) : Verdict::kYes;
      return v == Verdict::kNo ? v : BothHold(v, arc.AcceptsNear(x, y, slack));
    }, out);
    if (n >= 0) return n;
    LineCircleSecant(m, a, b, cx, cy, r, px, py);
  } else {
    LineCircleTangent(m, a, b, cx, cy, r, &px[0], &py[0]);
  }
  int accepted = 0;
  for (int i = 0; i < m.points; ++i) {
    if (segment_only && !reach.Holds(px[i], py[i])) continue;
    if (!arc.Accepts(px[i], py[i])) continue;
    out[accepted++] = FmtXY{dtol(px[i]), dtol(py[i])};
  }
  return m.points == 1 && accepted > 0 ? -1 : accepted;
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
  const CirclesMeet m = CircleCircleFoot(cx1, cy1, r1, cx2, cy2, r2, px, py);
  if (m.points < 1) return m.points;
  const ArcSpan arc1(sx1, sy1, ex1, ey1, cx1, cy1), arc2(sx2, sy2, ex2, ey2, cx2, cy2);
  if (m.points == 2) {
    const double slack = QuickCircleCircleSecant(m, cx1, cy1, r1, r2, px, py);
    const int n = QuickCrossings(px, py, slack, [&](double x, double y) {
      const Verdict v = arc1.AcceptsNear(x, y, slack);
      return v == Verdict::kNo ? v : BothHold(v, arc2.AcceptsNear(x, y, slack));
    }, out);
    if (n >= 0) return n;
    CircleCircleSecant(m, cx1, cy1, r1, r2, px, py);
  }
  int accepted = 0;
  for (int i = 0; i < m.points; ++i) {
    if (!arc1.Accepts(px[i], py[i])) continue;
    if (!arc2.Accepts(px[i], py[i])) continue;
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
