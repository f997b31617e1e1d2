// Arc decisions without trigonometry.
//
// NOTES ON THE DESIGN
// (1) The angle rule compares directions D(v) = atan2(vy, vx), taken into
//     [0, 2π) by adding kGeoTwoPi to negative values. D differs from the true
//     direction θ(v) in [0, 2π) by less than 4e-15: atan2 is within an ulp
//     (4.5e-16 below π), the addition rounds by half an ulp, and kGeoTwoPi
//     lies 1.6e-15 above 2π, which shifts the lower half-plane up as a whole.
//     (-x, -0) gives π + 1.6e-15 for a true π, inside the same bound. The
//     one exception lies at the seam: a direction just below +x whose y/x
//     underflows gets -0 from atan2, i.e. 0 rather than almost 2π, so a point
//     within kTie of the seam from below is left to the angles. (Ends are
//     integer vectors: their y/x never comes near underflowing.)
// (2) The pseudo-angle q runs from 0 at +x through 1, 2, 3 (up, left, down)
//     to 4, one quadrant each, as the share of |y| or |x| in |x| + |y|. On
//     [0, 2π) it rises with θ at a slope between 1/2 and 1, so |Δθ| >= |Δq|;
//     it is computed within 1e-15, and it gives the half-planes the signed
//     zeros the way atan2 does (y = -0 counts as y >= 0, and atan2(-0, x) is
//     -0 for x > 0). The zero vector gives 0/0, a NaN, which decides nothing,
//     and so does a vector whose |x| + |y| is no finite double.
//     So two directions whose q lie more than kTie = 1e-10 apart have true
//     directions more than 1e-10 - 2e-15 apart in the same order, and their D
//     values are ordered the same way, strictly: every comparison of
//     ArcAcceptsPoint (s <= e, s <= p, p <= e, p > s, p < e) is then decided
//     by q, and near a tie the angles decide it. A NaN fails every test and is
//     left to the angles too.
// (3) A point known within a slack e in x and y (AcceptsNear) lies within
//     ρ = 1.42e of the true one, whose direction about the centre therefore
//     turns by at most asin(ρ/n) <= 1.5e/n from that of the known one at
//     distance n (for ρ/n <= 0.5): the margin grows by 4e/n, and a point
//     whose q lies within the margin of the seam at 0 and 4 is left open (the
//     true one may lie across it). Ends within 5 units are decided with 2e
//     of the distance to spare, which covers the rounding of the distance when
//     e >= 1e-11.
// (4) The midpoint of an arc is the centre plus r times the unit vector of
//     the half-way direction. With u and v the unit vectors of the ends and φ
//     the counterclockwise angle from u to v in (0, 2π), that vector is
//     (u - v) turned a quarter counterclockwise, which is well conditioned
//     (|u - v| >= √2) while u·v <= 0; otherwise it is ±(u + v), plus when
//     φ < π, i.e. when the cross product u × v = sin φ is positive. That sign
//     is certain: φ is further than kTie from 0 (it is at least the q gap) and
//     from 2π (by the q gap, or by the 2.3e-10 that separates any direction of
//     an integer vector of 32-bit coordinates, other than +x, from +x), while
//     the cross product errs by 1e-15. The angle formula takes the end a
//     turn further exactly when θ(v) < θ(u), which q decides as in (2), so its
//     half-sum is the half-way direction within 5e-15; the cosine, the
//     product and the sum add an ulp each. Both points agree within
//     1e-14 (1 + |cx| + |cy| + |r|), and the slack 1e-11 (1 + |cx| + |cy| +
//     |r|) is a thousand times wider: when truncation gives the same integer
//     at both ends of it, that is the angle formula's answer.
#include "core/base/geometry/arc_span.h"

#include <cmath>
#include <limits>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"

namespace {

// Directions closer than this in pseudo-angle are left to the angles.
constexpr double kTie = 1e-10;

double PseudoAngle(double x, double y) {
  const double d = std::fabs(x) + std::fabs(y);
  if (!(d <= std::numeric_limits<double>::max())) return std::nan("");  // beyond the doubles
  if (y >= 0) return x >= 0 ? y / d : 1 - x / d;
  return x < 0 ? 2 - y / d : 3 + x / d;
}

double Direction0To2Pi(double dx, double dy) {
  double t = std::atan2(dy, dx);
  return t < 0 ? t + kGeoTwoPi : t;
}

// The test 'squared distance below 25' of a point within the slack.
Verdict NearEnd(double dx, double dy, double slack) {
  const double d2 = DistanceSquare(dx, dy), reach = 2 * slack, near = kGeoNearUnits;
  if (d2 > (near + reach) * (near + reach)) return Verdict::kNo;
  if (reach < near && d2 < (near - reach) * (near - reach)) return Verdict::kYes;
  return Verdict::kOpen;
}

}  // namespace

ArcSpan::ArcSpan(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy)
    : sx_(sx), sy_(sy), ex_(ex), ey_(ey), cx_(cx), cy_(cy), full_(sx == ex && sy == ey) {
  qs_ = PseudoAngle(double(sx) - cx, double(sy) - cy);
  qe_ = PseudoAngle(double(ex) - cx, double(ey) - cy);
}

Verdict ArcSpan::Span(double qp, double margin) const {
  if (!(qp < 4 - kTie)) return Verdict::kOpen;  // may have come out as 0 (note 1)
  if (qs_ < qe_ - kTie) {  // s < e: s <= p && p <= e
    if (qp < qs_ - margin || qp > qe_ + margin) return Verdict::kNo;
    if (qp > qs_ + margin && qp < qe_ - margin) return Verdict::kYes;
  } else if (qs_ > qe_ + kTie) {  // s > e: p > s || p < e
    if (qp > qs_ + margin || qp < qe_ - margin) return Verdict::kYes;
    if (qp < qs_ - margin && qp > qe_ + margin) return Verdict::kNo;
  }
  return Verdict::kOpen;
}

bool ArcSpan::ByAngles(double px, double py) const {
  double s = Direction0To2Pi(double(sx_) - cx_, double(sy_) - cy_);
  double e = Direction0To2Pi(double(ex_) - cx_, double(ey_) - cy_);
  double p = Direction0To2Pi(px - cx_, py - cy_);
  return s <= e ? (s <= p && p <= e) : (p > s || p < e);
}

bool ArcSpan::Accepts(double px, double py) const {
  if (full_) return true;
  const double near2 = double(kGeoNearUnits) * kGeoNearUnits;
  if (DistanceSquare(px - sx_, py - sy_) < near2 || DistanceSquare(px - ex_, py - ey_) < near2) return true;
  const Verdict v = Span(PseudoAngle(px - cx_, py - cy_), kTie);
  return v == Verdict::kOpen ? ByAngles(px, py) : v == Verdict::kYes;
}

Verdict ArcSpan::SpanNear(double px, double py, double slack) const {
  const double x = px - cx_, y = py - cy_;
  const double turn = 4 * slack / std::sqrt(DistanceSquare(x, y));
  if (!(turn < 0.5)) return Verdict::kOpen;
  const double qp = PseudoAngle(x, y), margin = kTie + turn;
  if (!(qp > margin && qp < 4 - margin)) return Verdict::kOpen;  // may lie across the seam
  return Span(qp, margin);
}

Verdict ArcSpan::AcceptsNear(double px, double py, double slack) const {
  if (full_) return Verdict::kYes;
  const Verdict span = SpanNear(px, py, slack);
  if (span == Verdict::kYes) return span;
  const Verdict nearS = NearEnd(px - sx_, py - sy_, slack), nearE = NearEnd(px - ex_, py - ey_, slack);
  if (nearS == Verdict::kYes || nearE == Verdict::kYes) return Verdict::kYes;
  return nearS == Verdict::kNo && nearE == Verdict::kNo ? span : Verdict::kOpen;
}

bool SureRounding(double x, double y, double slack, FmtXY* out) {
  const int32_t x0 = dtol(x - slack), y0 = dtol(y - slack);
  if (x0 != dtol(x + slack) || y0 != dtol(y + slack)) return false;
  *out = FmtXY{x0, y0};
  return true;
}

bool QuickArcMidPoint(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r,
                      FmtXY* mid) {
  const double ux0 = double(sx) - cx, uy0 = double(sy) - cy, vx0 = double(ex) - cx, vy0 = double(ey) - cy;
  if (!(std::fabs(PseudoAngle(ux0, uy0) - PseudoAngle(vx0, vy0)) > kTie)) return false;
  const double lu = std::sqrt(DistanceSquare(ux0, uy0)), lv = std::sqrt(DistanceSquare(vx0, vy0));
  const double ux = ux0 / lu, uy = uy0 / lu, vx = vx0 / lv, vy = vy0 / lv;
  double bx, by;
  if (ux * vx + uy * vy <= 0) {
    bx = vy - uy;
    by = ux - vx;
  } else {
    const double sign = ux * vy - uy * vx > 0 ? 1 : -1;
    bx = sign * (ux + vx);
    by = sign * (uy + vy);
  }
  const double lb = std::sqrt(DistanceSquare(bx, by));
  const double x = cx + r * (bx / lb), y = cy + r * (by / lb);
  const double slack = QuickSlack(cx, cy, r);
  const int32_t x0 = TruncToInt(x - slack), y0 = TruncToInt(y - slack);
  if (x0 != TruncToInt(x + slack) || y0 != TruncToInt(y + slack)) return false;
  *mid = FmtXY{x0, y0};
  return true;
}
