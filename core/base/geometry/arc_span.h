// Arc decisions without trigonometry: whether a point lies on a
// counterclockwise arc, and an arc's midpoint, decided by pseudo-angles and
// vectors wherever the angle-based answer is certain, and left open near a
// tie so that the caller works it out by the angles.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

// A yes or no that may be left open.
enum class Verdict : uint8_t { kNo, kYes, kOpen };

// The arc rule of ArcAcceptsPoint for one arc, made once for many points.
class ArcSpan {
 public:
  ArcSpan(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy);

  // ArcAcceptsPoint of the point, bit for bit.
  bool Accepts(double px, double py) const;
  // ArcAcceptsPoint of a point known only to lie within 'slack' (at least
  // 1e-11) of (px, py) in x and in y; kOpen when the answer could change
  // within that reach.
  Verdict AcceptsNear(double px, double py, double slack) const;

 private:
  // The angle comparisons for a point of pseudo-angle qp, decided with the
  // margin; kOpen near a tie and for a start or end at the centre.
  Verdict Span(double qp, double margin) const;
  // The same for a point known within the slack.
  Verdict SpanNear(double px, double py, double slack) const;
  bool ByAngles(double px, double py) const;

  int32_t sx_, sy_, ex_, ey_, cx_, cy_;
  bool full_;
  double qs_, qe_;
};

// The reach within which a point at radius r about (cx, cy) worked out with
// square roots lies of the one the trigonometric formula gives (see the notes
// of arc_span.cpp and intersect.cpp).
inline double QuickSlack(double cx, double cy, double r) {
  return 1e-11 * (1 + std::fabs(cx) + std::fabs(cy) + std::fabs(r));
}
// (x, y) rounded by dtol, when every point within the slack rounds the same.
bool SureRounding(double x, double y, double slack, FmtXY* out);

// The midpoint of the counterclockwise arc from S to E about C as the angle
// formula gives it (the half-sum of the ends' directions in [0, 2π), the end
// taken a turn further when it is not beyond the start; the point at radius
// r, coordinates truncated toward zero), when that is certain; false near a
// tie, for an end at the centre and for equal ends.
bool QuickArcMidPoint(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r,
                      FmtXY* mid);
