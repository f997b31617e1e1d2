// The arc decisions without trigonometry against the angle rule: every
// answer they give must be the one the angles give, for the point itself and
// for every point within the slack; near a tie they must leave the answer
// open. Seeded shapes of every scale plus points on an end's ray, on the seam
// at angle 0, 5 units from an end, and no numbers at all.
#include "core/base/geometry/arc_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/angle_kernels_reference.h"
#include "tests/core/base/geometry/arc_cases.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

using arc_cases::Arc;
using arc_cases::Gen;

bool Reference(const Arc& a, double px, double py) {
  return angle_ref::ArcAcceptsPoint(px, py, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy);
}

TEST(ArcSpan, AcceptsAsTheAngleRule) {
  Gen gen(1234567);
  for (int i = 0; i < 400000; ++i) {
    const Arc a = gen.RandomArc();
    const ArcSpan span(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy);
    for (int k = 0; k < 2; ++k) {
      double px, py;
      gen.PointFor(a, &px, &py);
      ASSERT_EQ(span.Accepts(px, py), Reference(a, px, py)) << a << " point (" << px << ", " << py << ")";
      ASSERT_EQ(ArcAcceptsPoint(px, py, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy), Reference(a, px, py)) << a;
    }
  }
}

// Directions one ulp apart on each side of an end, of the seam at angle 0
// (where y = -0 below a centre at the origin still counts as angle 0), and
// of the half turn (where -0 counts as a full half turn further).
TEST(ArcSpan, PointsAnUlpFromAnEndAndFromTheSeam) {
  const Arc arcs[] = {
      {100, 0, 0, 100, 0, 0, 100},        // starts on the seam
      {0, 100, 100, 0, 0, 0, 100},        // ends on the seam, across it
      {-100, 0, 100, 0, 0, 0, 100},       // from the half turn to the seam
      {100, 0, -100, 0, 0, 0, 100},       // from the seam to the half turn
      {3, 4, -4, -3, 0, 0, 5},            // ends off the axes
      {-4, -3, 3, 4, 0, 0, 5},
      {100, 1, 100, -1, 0, 0, 100},       // nearly a full turn
      {100, -1, 100, 1, 0, 0, 100},       // a sliver across the seam
  };
  auto around = [](double v) {
    return std::vector<double>{std::nextafter(v, -INFINITY), v, std::nextafter(v, INFINITY)};
  };
  for (const Arc& a : arcs) {
    const ArcSpan span(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy);
    for (double scale : {0.5, 3.0, 1e6}) {
      const double ends[][2] = {{double(a.sx), double(a.sy)}, {double(a.ex), double(a.ey)}, {1, 0}, {-1, 0}};
      for (const auto& e : ends) {
        for (double x : around(e[0] * scale))
          for (double y : around(e[1] * scale))
            for (double yy : {y, e[1] == 0 ? -0.0 : y})
              ASSERT_EQ(span.Accepts(x, yy), Reference(a, x, yy)) << a << " point (" << x << ", " << yy << ")";
      }
    }
  }
}

// AcceptsNear's answer holds for the corners, the edges' midpoints and the
// centre of the slack's box; it is open for none of the ordinary points.
TEST(ArcSpan, AcceptsNearHoldsWithinTheSlack) {
  Gen gen(555);
  int decided = 0, asked = 0;
  for (int i = 0; i < 200000; ++i) {
    const Arc a = gen.RandomArc();
    const ArcSpan span(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy);
    double px, py;
    gen.PointFor(a, &px, &py);
    const double slacks[] = {QuickSlack(a.cx, a.cy, a.r), 1e-11, 1e-6, 0.01, 1, 3};
    const double slack = slacks[gen.Int(0, 5)];
    const Verdict v = span.AcceptsNear(px, py, slack);
    ++asked;
    if (v == Verdict::kOpen) continue;
    ++decided;
    for (double dx : {-slack, 0.0, slack})
      for (double dy : {-slack, 0.0, slack})
        ASSERT_EQ(v == Verdict::kYes, Reference(a, px + dx, py + dy))
            << a << " point (" << px << ", " << py << ") + (" << dx << ", " << dy << ") slack " << slack;
  }
  EXPECT_GT(decided, asked / 2);  // the shortcut is taken
}

// Points a slack away from an end's ray, from the seam and from 5 units of an
// end: the answer changes within the box, so it must be open.
TEST(ArcSpan, AcceptsNearLeavesTiesOpen) {
  const Arc quarter{1000, 0, 0, 1000, 0, 0, 1000};
  const ArcSpan span(quarter.sx, quarter.sy, quarter.ex, quarter.ey, quarter.cx, quarter.cy);
  struct Case {
    const char* what;
    double px, py, slack;
  } cases[] = {
      {"on the start's ray", 900, 0.5, 1},
      {"below the seam within the slack", 900, 1e-7, 1e-6},
      {"on the end's ray", 0.5, 900, 1},
      {"5 units beyond the end", -3, 1004, 0.1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(span.AcceptsNear(c.px, c.py, c.slack), Verdict::kOpen) << c.what;
    bool yes = false, no = false;
    for (double dx : {-c.slack, c.slack})
      for (double dy : {-c.slack, c.slack}) (Reference(quarter, c.px + dx, c.py + dy) ? yes : no) = true;
    EXPECT_TRUE(yes && no) << c.what << ": the case must straddle the limit";
  }
}

TEST(SureRounding, OnlyWhenEveryPointWithinTheSlackRoundsTheSame) {
  Gen gen(31337);
  for (int i = 0; i < 200000; ++i) {
    const double base = double(gen.Int(-300000000, 300000000)) + (gen.OneIn(2) ? 0.5 : gen.Real(-1, 1));
    const double x = gen.OneIn(2) ? base : base + gen.Real(-1e-6, 1e-6), y = -x / 3;
    const double slack = gen.OneIn(2) ? 1e-9 : gen.Real(0, 0.6);
    FmtXY got{7, 7};
    if (!SureRounding(x, y, slack, &got)) continue;
    for (double d : {-slack, -slack / 2, 0.0, slack / 2, slack}) {
      ASSERT_EQ(got.x, dtol(x + d)) << x << " slack " << slack;
      ASSERT_EQ(got.y, dtol(y + d)) << y << " slack " << slack;
    }
  }
  FmtXY got{7, 7};
  EXPECT_FALSE(SureRounding(2.5, 0, 1e-9, &got));
  EXPECT_FALSE(SureRounding(0, -2.5, 1e-9, &got));
  EXPECT_EQ(got, (FmtXY{7, 7}));
  EXPECT_TRUE(SureRounding(2.4, -2.4, 0.01, &got));
  EXPECT_EQ(got, (FmtXY{2, -2}));
}

// The midpoint without angles is the angle formula's whenever it is given,
// counterclockwise and (ends exchanged) clockwise; it is given for most arcs
// and refused for equal ends and for ends at the centre.
TEST(QuickArcMidPoint, TheAngleFormulasMidpointWheneverGiven) {
  Gen gen(8080);
  int given = 0, asked = 0;
  for (int i = 0; i < 300000; ++i) {
    const Arc a = gen.RandomArc();
    FmtXY got{-7, -7};
    ++asked;
    if (!QuickArcMidPoint(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, &got)) {
      EXPECT_EQ(got, (FmtXY{-7, -7}));
      continue;
    }
    ++given;
    ASSERT_EQ(got, angle_ref::ArcMidPoint(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r)) << a;
  }
  EXPECT_GT(given, asked / 3);  // most arcs drawn sit on a tie: equal ends, slivers, ends on one ray
  FmtXY mid;
  EXPECT_FALSE(QuickArcMidPoint(100, 0, 100, 0, 0, 0, 100, &mid));
  EXPECT_FALSE(QuickArcMidPoint(0, 0, 100, 0, 0, 0, 100, &mid));
}

// Half circles between axis points have midpoints on a coordinate line,
// where truncation turns on the last bit: the angle formula decides them.
TEST(QuickArcMidPoint, MidpointsOnACoordinateLine) {
  struct Case {
    Arc a;
  } cases[] = {
      {{100, 0, -100, 0, 0, 0, 100}}, {{-100, 0, 100, 0, 0, 0, 100}}, {{0, 100, 0, -100, 0, 0, 100}},
      {{7, 3, 7, -3, 7, 0, 3}},       {{5, 10, -5, 10, 0, 10, 5}},    {{3, 4, -3, -4, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    const Arc& a = c.a;
    FmtXY got{-7, -7};
    if (QuickArcMidPoint(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, &got)) {
      EXPECT_EQ(got, angle_ref::ArcMidPoint(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r)) << a;
    }
  }
}

}  // namespace
