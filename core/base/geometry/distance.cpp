// Distances between points and from points to lines, nearest end points and
// the extent test of a segment.
#include "core/base/geometry/distance.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"

// Measures in doubles and rounds only where an integer is returned. The point-to-line functions
// all go through DistanceF, which takes the line's coefficients from Chokusen. The end-point
// pickers report their choice through an optional code and fall back to P1 when neither end
// clearly wins. No state is kept between calls.
int32_t Distance_Pnt_to_Pnt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Widening before subtracting matters: 2000000000 - (-2000000000) does not fit in 32 bits.
  return dtol(std::sqrt(DistanceSquare(double(x2) - x1, double(y2) - y1)));
}

double DistanceF(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double a, b, c;
  if (!Chokusen(x1, y1, x2, y2, &a, &b, &c)) return std::sqrt(DistanceSquare(double(px) - x1, double(py) - y1));
  // Dividing by the length of (a, b) makes the result independent of the coefficients' scale.
  return std::fabs(a * px + b * py + c) / std::sqrt(a * a + b * b);
}

double DistanceFF(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return DistanceF(px, py, x1, y1, x2, y2);
}

int32_t Distance(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return dtol(DistanceF(px, py, x1, y1, x2, y2));
}

double DistanceSquare_Pnt_to_Line(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double d = DistanceF(px, py, x1, y1, x2, y2);
  return d * d;
}

FmtXY NearestPoint(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int* code) {
  double d = std::sqrt(DistanceSquare(double(px) - x1, double(py) - y1)) -
             std::sqrt(DistanceSquare(double(px) - x2, double(py) - y2));
  // With distances 100 to P1 and 94 to P2, d is 6 and P2 wins; with 100 and 95 it is a tie.
  int c = d > kGeoNearUnits ? 2 : d < -kGeoNearUnits ? 1 : 0;
  if (code) *code = c;
  return c == 2 ? FmtXY{x2, y2} : FmtXY{x1, y1};
}

namespace {

double Into0To2Pi(double t) {
  while (t < 0) t += kGeoTwoPi;
  while (t >= kGeoTwoPi) t -= kGeoTwoPi;
  return t;
}

}  // namespace

FmtXY NearstPointArc(int32_t cx, int32_t cy, int32_t /*unused*/, int flag, int32_t px, int32_t py, int32_t x1,
                     int32_t y1, int32_t x2, int32_t y2, int* code) {
  int c;
  if (IsNearlyPoint(x1, y1, x2, y2)) {
    c = 0;
  } else {
    double m = GetAngleRad(cx, cy, px, py);
    // Both ends become counterclockwise turns from p's direction. With p at 90°, P1 at 0° and P2
    // at 180°, o is 270° and q 90°: flag 0 picks P2, flag 1 picks P1.
    double o = Into0To2Pi(GetAngleRad(cx, cy, x1, y1) - m);
    double q = Into0To2Pi(GetAngleRad(cx, cy, x2, y2) - m);
    // An end exactly in p's direction counts as a full turn away, so the other end is chosen for
    // either flag.
    if (o == 0)
      c = 2;
    else if (q == 0)
      c = 1;
    else if (flag == 0)
      c = o < q ? 1 : 2;
    else
      c = o > q ? 1 : 2;
  }
  if (code) *code = c;
  return c == 2 ? FmtXY{x2, y2} : FmtXY{x1, y1};
}

int OnLinePointCheck(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  auto range = [](int32_t v, int32_t e1, int32_t e2) { return v < std::min(e1, e2) ? 1 : v > std::max(e1, e2) ? 2 : 0; };
  if (y1 == y2) return range(px, x1, x2);
  if (x1 == x2) return range(py, y1, y2);
  int rx = range(px, x1, x2);
  // x decides first: for (0,0)-(10,10), point (-1,12) gives 1, while (5,12) gives 2 from y.
  return rx ? rx : range(py, y1, y2);
}
