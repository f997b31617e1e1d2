// The exact copper gap against GEOS on seeded pairs of points, segments and
// arcs in every combination: arcs are taken by GEOS as polylines fine enough
// (a hundredth of a unit from the circle) to stand for the arcs, and the
// two distances agree to a few hundredths of a unit.
#include "editor/drc/drc_exact_gap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "tests/support/geos_oracle.h"

namespace {

using tolva::test::Geos;
using tolva::test::GeosPoints;

DrcExactShape Point(double x, double y) {
  DrcExactShape s;
  s.x1 = s.x2 = x, s.y1 = s.y2 = y;
  return s;
}

DrcExactShape Segment(double x1, double y1, double x2, double y2) {
  DrcExactShape s;
  s.kind = DrcExactShape::kSegment;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  return s;
}

// Counterclockwise from angle a over 'span' radians about (cx, cy).
DrcExactShape Arc(double cx, double cy, double r, double a, double span) {
  DrcExactShape s;
  s.kind = DrcExactShape::kArc;
  s.cx = cx, s.cy = cy, s.r = r;
  s.x1 = cx + r * std::cos(a), s.y1 = cy + r * std::sin(a);
  s.x2 = cx + r * std::cos(a + span), s.y2 = cy + r * std::sin(a + span);
  return s;
}

Geos::Geom Core(const Geos& geos, const DrcExactShape& s) {
  if (s.kind == DrcExactShape::kPoint) return geos.Point(s.x1, s.y1);
  if (s.kind == DrcExactShape::kSegment) return geos.LineString({{s.x1, s.y1}, {s.x2, s.y2}});
  const double a = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
  double span = std::atan2(s.y2 - s.cy, s.x2 - s.cx) - a;
  while (span <= 0) span += 2 * std::numbers::pi;
  const int steps = int(span / 0.001) + 1;  // sagitta r / 8e6: under 0.0125 unit for r up to 1e5
  GeosPoints pts;
  for (int i = 0; i <= steps; ++i) {
    const double t = a + span * i / steps;
    pts.push_back({s.cx + s.r * std::cos(t), s.cy + s.r * std::sin(t)});
  }
  return geos.LineString(pts);
}

TEST(DrcExactGap, TheGapOfEveryPairOfCoresIsGeosDistanceLessTheRadii) {
  Geos geos;
  std::mt19937 rng(7);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto shape = [&](int kind) {
    const double x = u(0, 300000), y = u(0, 300000);
    DrcExactShape s = kind == 0   ? Point(x, y)
                      : kind == 1 ? Segment(x, y, u(0, 300000), u(0, 300000))
                                  : Arc(x, y, u(5000, 100000), u(0, 6.3), u(0.01, 6.2));
    s.grow = u(0, 20000);
    return s;
  };
  for (int ka = 0; ka < 3; ++ka) {
    for (int kb = 0; kb < 3; ++kb) {
      for (int i = 0; i < 15; ++i) {
        const DrcExactShape a = shape(ka), b = shape(kb);
        double d = 0;
        ASSERT_EQ(GEOSDistance_r(geos.ctx(), Core(geos, a).get(), Core(geos, b).get(), &d), 1);
        const DrcExactGap g = DrcExact_Gap(a, b);
        EXPECT_NEAR(g.gap, d - a.grow - b.grow, 0.03) << ka << " " << kb << " case " << i;
        // The nearest points lie that far apart when the coppers do not overlap.
        if (g.gap > 0) {
          EXPECT_NEAR(std::hypot(g.ax - g.bx, g.ay - g.by), g.gap, 0.01) << ka << " " << kb << " case " << i;
        }
      }
    }
  }
}

}  // namespace
