// Body hit tests of figure lines and arcs (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The geometry below is the kernel's: the line in normal form, the foot
//     of the perpendicular as the crossing of the line with its normal through
//     the point, distances rounded half away from zero, directions in degrees
//     from 0 up to 360. It is kept here with the kernel's formulas until the
//     kernel is in this library, and is then to call it.
// (2) A segment of one point has no direction: its foot is that point, so the
//     test becomes the distance to it.
// (3) The arc test's direction rule is exclusive at both ends (a point exactly
//     on an end's direction is outside); callers test the ends first.
#include "core/db/figures/figure_hit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589794;
constexpr double kTwoPi = 6.283185307179588;

int64_t RoundedDistance(double x1, double y1, double x2, double y2) {
  double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  return static_cast<int64_t>(d + 0.5);
}

// The foot of the perpendicular from p on the line through s and e.
FmtXY Foot(FmtXY p, FmtXY s, FmtXY e) {
  double a = double(e.y) - s.y, b = double(s.x) - e.x;
  if (a == 0 && b == 0) return s;
  double c = -(s.x * a + s.y * b);
  // The normal through p: b x - a y - (px b - py a) = 0.
  double a2 = b, b2 = -a, c2 = -(p.x * b - p.y * a);
  double d = a * b2 - b * a2;
  return FmtXY{geo_seam::Round((b * c2 - b2 * c) / d), geo_seam::Round((c * a2 - c2 * a) / d)};
}

bool InGrownBox(FmtXY p, int64_t minx, int64_t miny, int64_t maxx, int64_t maxy, int64_t r) {
  return p.x >= minx - r && p.x <= maxx + r && p.y >= miny - r && p.y <= maxy + r;
}

bool InSegmentBox(FmtXY p, FmtXY s, FmtXY e, int64_t r) {
  return InGrownBox(p, std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y), r);
}

double Direction(FmtXY from, FmtXY to) {
  double t = std::atan2(double(to.y) - from.y, double(to.x) - from.x);
  if (t < 0) t += kTwoPi;
  return t * 180.0 / kPi;
}

}  // namespace

int pDL_PointOnLine_Check(const int32_t* radius, FmtXY p, FmtXY s, FmtXY e) {
  int64_t r = radius ? *radius : 0;
  if (!InSegmentBox(p, s, e, r)) return 0;
  FmtXY f = Foot(p, s, e);
  if (!InSegmentBox(f, s, e, r)) return 0;
  return RoundedDistance(f.x, f.y, p.x, p.y) <= r ? 1 : 0;
}

int pDL_PointOnArc_Check(const int32_t* radius, FmtXY p, FmtXY first, FmtXY second, FmtXY c, int32_t arcRadius) {
  int64_t r = radius ? *radius : 0;
  if (!InGrownBox(p, int64_t{c.x} - arcRadius, int64_t{c.y} - arcRadius, int64_t{c.x} + arcRadius,
                  int64_t{c.y} + arcRadius, r))
    return 0;
  double a1 = Direction(c, first), a2 = Direction(c, second), ap = Direction(c, p);
  if (a1 != a2) {
    while (a2 < a1) a2 += 360.0;
    while (ap < a1) ap += 360.0;
    if (ap <= a1 || ap >= a2) return 0;
  }
  int64_t d = RoundedDistance(c.x, c.y, p.x, p.y);
  return d >= arcRadius - r && d <= arcRadius + r ? 1 : 0;
}
