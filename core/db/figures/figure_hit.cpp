// Body hit tests of figure lines and arcs (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The geometry is the kernel's: the foot of the perpendicular as the
//     crossing of the line with its normal through the point, distances
//     rounded half away from zero, directions in degrees from 0 up to 360.
//     Only the box tests, grown by the reach, are this module's own.
// (2) A segment of one point has no direction: its foot is that point, so the
//     test becomes the distance to it.
// (3) The arc test's direction rule is exclusive at both ends (a point exactly
//     on an end's direction is outside); callers test the ends first.
#include "core/db/figures/figure_hit.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"

namespace {

// The foot of the perpendicular from p on the line through s and e.
FmtXY Foot(FmtXY p, FmtXY s, FmtXY e) {
  if (s.x == e.x && s.y == e.y) return s;
  return Kouten_ChokkouSen(p.x, p.y, s.x, s.y, e.x, e.y);
}

bool InGrownBox(FmtXY p, int64_t minx, int64_t miny, int64_t maxx, int64_t maxy, int64_t r) {
  return p.x >= minx - r && p.x <= maxx + r && p.y >= miny - r && p.y <= maxy + r;
}

bool InSegmentBox(FmtXY p, FmtXY s, FmtXY e, int64_t r) {
  return InGrownBox(p, std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y), r);
}

}  // namespace

int pDL_PointOnLine_Check(const int32_t* radius, FmtXY p, FmtXY s, FmtXY e) {
  int64_t r = radius ? *radius : 0;
  if (!InSegmentBox(p, s, e, r)) return 0;
  FmtXY f = Foot(p, s, e);
  if (!InSegmentBox(f, s, e, r)) return 0;
  return Distance_Pnt_to_Pnt(f.x, f.y, p.x, p.y) <= r ? 1 : 0;
}

int pDL_PointOnArc_Check(const int32_t* radius, FmtXY p, FmtXY first, FmtXY second, FmtXY c, int32_t arcRadius) {
  int64_t r = radius ? *radius : 0;
  if (!InGrownBox(p, int64_t{c.x} - arcRadius, int64_t{c.y} - arcRadius, int64_t{c.x} + arcRadius,
                  int64_t{c.y} + arcRadius, r))
    return 0;
  double a1 = GetAngle(c.x, c.y, first.x, first.y), a2 = GetAngle(c.x, c.y, second.x, second.y);
  double ap = GetAngle(c.x, c.y, p.x, p.y);
  if (a1 != a2) {
    while (a2 < a1) a2 += 360.0;
    while (ap < a1) ap += 360.0;
    if (ap <= a1 || ap >= a2) return 0;
  }
  int64_t d = Distance_Pnt_to_Pnt(c.x, c.y, p.x, p.y);
  return d >= arcRadius - r && d <= arcRadius + r ? 1 : 0;
}
