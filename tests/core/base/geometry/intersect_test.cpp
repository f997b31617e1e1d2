/*
 * Checks crossings of lines, segments, circles and arcs, from coefficient lines up to arc against
 * arc. The functions report a count or code and write points to output arguments, so the code is
 * checked before the points that depend on it. LineLineCross, LineArcCross, Kouten_LineCircle and
 * Kouten_CircleCircle tolerate a miss of a few units, while LineArcCrossPointCalc compares
 * exactly. Where two points come back, their order is part of the expected result.
 */
#include "core/base/geometry/intersect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(Kouten, CrossingOfCoefficientLines) {
  // Three numbers a, b, c stand for the line ax + by + c = 0: here x = 5 meets y = 3.
  EXPECT_EQ(Kouten(1, 0, -5, 0, 1, -3), (FmtXY{5, 3}));
  int parallel = 7;
  // (0, 0) could also be a true crossing, so the flag is what tells parallel lines apart.
  EXPECT_EQ(KoutenEx(0, 1, -3, 0, 1, -9, &parallel), (FmtXY{0, 0}));
  EXPECT_EQ(parallel, 1);
  KoutenEx(1, 0, -5, 0, 1, -3, &parallel);
  EXPECT_EQ(parallel, 0);
  // Both calls drop a perpendicular from the point and return its foot: (5, 5) onto y = 0, then
  // (0, 10) onto y = x.
  EXPECT_EQ(Kouten_ChokkouSen2(5, 5, 0, 1, 0), (FmtXY{5, 0}));
  EXPECT_EQ(Kouten_ChokkouSen(0, 10, 0, 0, 10, 10), (FmtXY{5, 5}));
}

TEST(Kouten, LinesThroughPoints) {
  EXPECT_EQ(Kouten_LineLine(0, 0, 10, 10, 0, 10, 10, 0), (FmtXY{5, 5}));
  int16_t crossing = 9;
  EXPECT_EQ(Kouten_LineLineforCmove(0, 0, 10, 10, 0, 10, 10, 0, &crossing), (FmtXY{5, 5}));
  EXPECT_EQ(crossing, 1);
  Kouten_LineLineforCmove(0, 0, 10, 0, 0, 5, 10, 5, &crossing);
  EXPECT_EQ(crossing, 0);
  EXPECT_EQ(Kouten_Count_Check(0, 0, 10, 10, 0, 10, 10, 0), 1);
  EXPECT_EQ(Kouten_Count_Check(0, 0, 10, 0, 0, 5, 10, 5), 0);
  // Preset so that the check after the refused call shows that parallel lines leave the output as
  // it was.
  FmtXY p{1, 1};
  EXPECT_EQ(LineLineCrossPointCalc(0, 0, 10, 0, 0, 5, 10, 5, &p), 0);
  EXPECT_EQ(p, (FmtXY{1, 1}));
  // The infinite lines cross even though the segments do not.
  EXPECT_EQ(LineLineCrossPointCalc(0, 0, 10, 0, 50, 10, 50, 20, &p), 1);
  EXPECT_EQ(p, (FmtXY{50, 0}));
}

TEST(LineLineCross, SegmentsWithTheFiveUnitTolerance) {
  struct Case {
    int32_t x1, y1, x2, y2, x3, y3, x4, y4;
    // 1 is a crossing, 0 none, and -1 overlapping horizontals or a pair of verticals.
    int want;
    FmtXY at;
  } cases[] = {
      {0, 0, 100, 0, 104, -50, 104, 50, 1, {104, 0}},  // 4 beyond the end
      {0, 0, 100, 0, 105, -50, 105, 50, 0, {}},        // 5 beyond is refused
      {0, 0, 100, 100, 0, 100, 100, 0, 1, {50, 50}},
      {0, 0, 100, 0, 50, 0, 150, 0, -1, {}},           // overlapping horizontals
      {0, 0, 100, 0, 0, 10, 100, 10, 0, {}},           // parallel horizontals
      {0, 0, 0, 100, 10, 0, 10, 100, -1, {}},          // every pair of verticals
      {0, 0, 100, 100, 10, 0, 110, 100, 0, {}},        // parallel sloped lines
      {0, 0, 2000000000, 0, 1600000000, -10, 1600000000, 10, 0, {}},  // beyond the working area
  };
  for (const Case& c : cases) {
    FmtXY p{-1, -1};
    EXPECT_EQ(LineLineCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &p), c.want) << c.x3 << "," << c.y3;
    if (c.want == 1) {
      EXPECT_EQ(p, c.at);
    }
  }
}

TEST(LineCircle, TangentSecantAndMiss) {
  double x[2], y[2];
  // The foot on the line is (0, 0) and the circle's nearest point is (0, 3), so the single contact
  // is reported midway, at 1.5. ASSERT guards the reads, as x and y start uninitialised.
  ASSERT_EQ(Kouten_LineCircle(0, 1, 0, 0, 103, 100, x, y), 1);  // misses tangency by 3
  EXPECT_DOUBLE_EQ(x[0], 0);
  EXPECT_DOUBLE_EQ(y[0], 1.5);
  // Half the chord is the root of 100² - 50², or 86.6025.
  ASSERT_EQ(Kouten_LineCircle(0, 1, 0, 0, 50, 100, x, y), 2);
  EXPECT_NEAR(x[0], 86.6025, 1e-4);
  EXPECT_NEAR(y[0], 0, 1e-9);
  EXPECT_NEAR(x[1], -86.6025, 1e-4);
  ASSERT_EQ(Kouten_LineCircle(0, 1, 0, 0, 0, 100, x, y), 2);  // through the centre
  EXPECT_NEAR(x[0], 100, 1e-9);
  EXPECT_NEAR(x[1], -100, 1e-9);
  EXPECT_NEAR(y[1], 0, 1e-9);
  EXPECT_EQ(Kouten_LineCircle(0, 1, 0, 0, 106, 100, x, y), 0);
  EXPECT_EQ(Kouten_LineCircle(0, 0, 5, 0, 0, 100, x, y), 0);  // no line
}

TEST(CircleCircle, SameConcentricTangentAndCrossing) {
  double x[2], y[2];
  EXPECT_EQ(Kouten_CircleCircle(10, 10, 100, 10, 10, 100, x, y), -1);
  EXPECT_EQ(Kouten_CircleCircle(10, 10, 100, 10, 10, 50, x, y), 0);
  // One circle ends at x = 100 and the other begins at 103; the contact is the middle, 101.5. The
  // inner cases do the same with edges 100 and 102, then -50 and -48.
  ASSERT_EQ(Kouten_CircleCircle(0, 0, 100, 203, 0, 100, x, y), 1);  // outer, 3 apart
  EXPECT_DOUBLE_EQ(x[0], 101.5);
  ASSERT_EQ(Kouten_CircleCircle(0, 0, 100, 52, 0, 50, x, y), 1);  // inner, the first larger
  EXPECT_DOUBLE_EQ(x[0], 101);
  ASSERT_EQ(Kouten_CircleCircle(0, 0, 50, 52, 0, 100, x, y), 1);  // inner, the second larger
  EXPECT_DOUBLE_EQ(x[0], -49);
  EXPECT_EQ(Kouten_CircleCircle(0, 0, 100, 300, 0, 100, x, y), 0);
  EXPECT_EQ(Kouten_CircleCircle(0, 0, 100, 20, 0, 10, x, y), 0);  // one inside the other
  ASSERT_EQ(Kouten_CircleCircle(0, 0, 100, 100, 0, 100, x, y), 2);
  EXPECT_NEAR(x[0], 50, 1e-9);
  EXPECT_NEAR(y[0], 86.6025, 1e-4);
  EXPECT_NEAR(y[1], -86.6025, 1e-4);
}

// Arcs about the origin with radius 100.
constexpr int32_t kR = 100;

// Arcs run counterclockwise from start to end, and equal ends mean the full circle. A line at
// height 50 meets the circle at x = ±86.6, rounded to 87, at 30 and 150 degrees, so the quarter
// arc keeps the one at 30.
TEST(LineArcCross, ExtentArcRuleAndTangency) {
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2, sx, sy, ex, ey;
    int want;
    FmtXY first;
  } cases[] = {
      // Kouten_LineCircle gives the point counterclockwise of the foot first.
      {"quarter arc keeps one of two", -200, 50, 200, 50, 100, 0, 0, 100, 1, {87, 50}},
      {"full circle keeps both", -200, 50, 200, 50, 100, 0, 100, 0, 2, {-87, 50}},
      {"segment extent drops one", -200, 50, 0, 50, 100, 0, 100, 0, 1, {-87, 50}},
      {"tangent contact", -200, 100, 200, 100, 100, 0, 100, 0, -1, {0, 100}},
      {"tangent outside the arc", -200, 100, 200, 100, 0, -100, 100, 0, 0, {}},
      // (43.6, 90) lies past the end (44, 90) by angle but within 5 units of it.
      {"near the end, outside by angle", -200, 90, 200, 90, 100, 0, 44, 90, 1, {44, 90}},
      {"6 from the end is refused", -200, 90, 200, 90, 100, 0, 49, 87, 0, {}},
      {"line within 5 of the centre counts as through it", -2, 50, -2, 150, 100, 0, 0, 100, 1, {0, 100}},
      {"segment too short", -200, 50, -150, 50, 100, 0, 100, 0, 0, {}},
      {"miss", -200, 150, 200, 150, 100, 0, 100, 0, 0, {}},
  };
  for (const Case& c : cases) {
    FmtXY out[2] = {};
    EXPECT_EQ(LineArcCross(c.x1, c.y1, c.x2, c.y2, c.sx, c.sy, c.ex, c.ey, 0, 0, kR, out), c.want) << c.what;
    // Tangency, code -1, also supplies a point, so the test is for anything but 0.
    if (c.want != 0) {
      EXPECT_EQ(out[0], c.first) << c.what;
    }
  }
}

TEST(LineArcCross, InfiniteLineIgnoresTheExtent) {
  FmtXY out[2];
  // The segment that LineArcCross finds too short yields both points here, since it merely defines
  // the line.
  EXPECT_EQ(InfLineArcCross(-200, 50, -150, 50, 100, 0, 100, 0, 0, 0, kR, out), 2);
  EXPECT_EQ(out[0], (FmtXY{-87, 50}));
  EXPECT_EQ(out[1], (FmtXY{87, 50}));
  EXPECT_EQ(InfLineArcCross(-200, 100, -150, 100, 100, 0, 100, 0, 0, 0, kR, out), -1);
}

TEST(ArcArcCross, BothArcsMustHoldThePoint) {
  FmtXY out[2];
  // Upper half of the circle about the origin against a full circle about (100, 0).
  EXPECT_EQ(ArcArcCrossPointCalcEx(100, 0, -100, 0, 0, 0, 100, 200, 0, 200, 0, 100, 0, 100, out), 1);
  EXPECT_EQ(out[0], (FmtXY{50, 87}));
  // With both arcs full circles, (50, 87) and (50, -87) both count.
  EXPECT_EQ(ArcArcCrossPointCalcEx(100, 0, 100, 0, 0, 0, 100, 200, 0, 200, 0, 100, 0, 100, out), 2);
  // Two arcs on the same circle have no separate crossing points, hence -1.
  EXPECT_EQ(ArcArcCrossPointCalcEx(100, 0, -100, 0, 0, 0, 100, 0, 100, 0, -100, 0, 0, 100, out), -1);
  EXPECT_EQ(ArcArcCrossPointCalcEx(100, 0, 100, 0, 0, 0, 100, 500, 0, 500, 0, 400, 0, 50, out), 0);
}

TEST(LineArcCrossPointCalc, ExactComparisonsOnTheFullCircle) {
  struct Case {
    int32_t x1, y1, x2, y2;
    int want;
    FmtXY p0, p1;
  } cases[] = {
      {-200, 50, 200, 50, 2, {87, 50}, {-87, 50}},
      {-200, 100, 200, 100, 1, {0, 100}, {0, 0}},
      {-200, 101, 200, 101, 0, {0, 0}, {0, 0}},
      {60, -200, 60, 200, 2, {60, 80}, {60, -80}},
      {100, -200, 100, 200, 1, {100, 0}, {0, 0}},
      {-1000, -1000, 1000, 1000, 2, {71, 71}, {-71, -71}},  // through the centre
      {0, -100, 100, 0, 2, {100, 0}, {0, -100}},
      {0, -300, 300, 0, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The nines show that unused entries are reset to (0, 0), even when nothing is found.
    FmtXY out[2] = {{9, 9}, {9, 9}};
    EXPECT_EQ(LineArcCrossPointCalc(c.x1, c.y1, c.x2, c.y2, 0, 0, kR, out), c.want) << c.x1 << "," << c.y1;
    EXPECT_EQ(out[0], c.p0) << c.x1 << "," << c.y1;
    EXPECT_EQ(out[1], c.p1) << c.x1 << "," << c.y1;
  }
}

// The order of the points turns with the second circle: centre (100, 0) puts y = 86 first, centre
// (-100, 0) puts -86 first.
TEST(ArcArcCrossPointCalc, TruncatedPointsAndIdenticalCircles) {
  struct Case {
    int32_t cx2, cy2, r2;
    int want;
    FmtXY p0, p1;
  } cases[] = {
      {300, 0, 100, 0, {}, {}},
      {10, 0, 50, 0, {}, {}},                      // inside without touching
      {200, 0, 100, 1, {100, 0}, {100, 0}},        // touching: the point twice
      {100, 0, 100, 2, {50, 86}, {50, -86}},       // 86.6 truncated
      {-100, 0, 100, 2, {-50, -86}, {-50, 86}},    // toward zero: -86.6 gives -86
      {0, 0, 100, 3, {100, 0}, {100, 0}},          // identical
  };
  for (const Case& c : cases) {
    FmtXY out[2] = {};
    EXPECT_EQ(ArcArcCrossPointCalc(0, 0, kR, c.cx2, c.cy2, c.r2, out), c.want) << c.cx2;
    // Rows that expect 0 leave the points unchecked.
    for (int i = 0; c.want > 0 && i < 2; ++i) {
      const FmtXY& want = i ? c.p1 : c.p0;
      // x of the crossings is 50 within a rounding step, which truncation
      // may take to 49; y shows the truncation toward zero.
      EXPECT_NEAR(out[i].x, want.x, 1) << c.cx2;
      EXPECT_EQ(out[i].y, want.y) << c.cx2;
    }
  }
}

}  // namespace
