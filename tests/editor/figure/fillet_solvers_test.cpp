// Fillets of a line with an arc and of two arcs, and the plane steps they are
// built from.
#include "editor/figure/fillet_solvers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/db/figures/figure_line.h"

namespace {

// Builds lines and arcs as figure records or bare offset curves, and checks the fillets between
// them against worked coordinates. A fillet centre is sought where both elements, each moved by
// the radius to one side, cross; a trial counts only if the tangent points fall on the elements
// themselves. The corner tests run the full solvers, and the later ones take the steps singly:
// crossings, their order, the arc range, the foot on a line and the pseudo angle. Solvers answer 0
// for a fillet and -1 for none, while the range and foot steps answer 1 for outside.
QNFigRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, x1, y1, x2, y2);
  return r;
}
// Centre and radius are given outright. They are passed on by address, but as copies, so nothing
// written to them reaches the caller.
QNFigRec Arc(int16_t kind, FmtXY centre, int32_t radius, FmtXY start, FmtXY end) {
  QNFigRec r{};
  PDL_MakeNewQNArc(kind, &r, 5, -1, -1, -1, kPdlArcGiven, &start, &end, nullptr, &centre, &radius);
  return r;
}
// Only centre and radius are set. The end points stay zero, which is enough for crossings; a range
// test must fill them in first.
OffsetCurve Circle(int32_t cx, int32_t cy, int32_t r) {
  OffsetCurve c{};
  c.flags = kOffsetCurveArc;
  c.kind = kFigKindArcCcw;
  c.a = cx, c.b = cy, c.c = r;
  return c;
}

// The corner (1000000, 0) of the line (0, 0)-(1000000, 0) and the clockwise
// arc about (2000000, 0) of radius 1000000 from the corner up to (2000000,
// 1000000), rounded with radius 100000.
struct LineArcCorner : ::testing::Test {
  QNFigRec line = Line(0, 0, 1000000, 0);
  QNFigRec arc = Arc(kFigKindArcCw, {2000000, 0}, 1000000, {1000000, 0}, {2000000, 1000000});
  static constexpr int32_t kR = 100000;
};

// In the fourth trial the line lies at y = 100000 and the circle has radius 1100000, so the centre
// is sqrt(1100000² - 100000²) = 1095445 left of 2000000, at x = 904555. Its foot is on the line.
// Scaling the way from the arc's centre by 1000000 / 1100000 gives the tangent point (1004141,
// 90909). With radius 900000 the centre falls at x = 1105573, past the line's end at 1000000.
TEST_F(LineArcCorner, OnlyTheFourthTrialFitsAndGivesTheFillet) {
  const OffsetCurve l = OffsetCurveOf(line), a = OffsetCurveOf(arc);
  struct Trial {
    const char* what;
    int32_t shift, radius;
    int want;
  } trials[] = {
      {"below, smaller circle: the foot lies beyond the line's end", -kR, 1000000 - kR, -1},
      {"below, larger circle: the tangent point lies below, off the arc", -kR, 1000000 + kR, -1},
      {"above, smaller circle: the foot lies beyond the line's end", +kR, 1000000 - kR, -1},
      {"above, larger circle", +kR, 1000000 + kR, 0},
  };
  for (const Trial& t : trials) {
    OffsetCurve off_line = l, off_circle = a;
    // Moving both ends in y is a true parallel offset only because the line is horizontal.
    off_line.y1 += t.shift, off_line.y2 += t.shift;
    off_circle.c = t.radius;
    int32_t cx[2], cy[2], tx[2], ty[2];
    EXPECT_EQ(FilletCentreLineArc(l, a, 1000000, 0, off_line, off_circle, cx, cy, tx, ty), t.want) << t.what;
  }
  FilletResult r{};
  ASSERT_EQ(FilletLineArc(1000000, 0, kR, line, arc, &r), 0);
  EXPECT_EQ(r.t1x, 904555);
  EXPECT_EQ(r.t1y, 0);
  EXPECT_EQ(r.t2x, 1004141);
  EXPECT_EQ(r.t2y, 90909);
  EXPECT_EQ(r.cx, 904555);
  EXPECT_EQ(r.cy, 100000) << "a horizontal line's offset is exactly R";
}

TEST_F(LineArcCorner, AVerticalLineIsOffsetByRInX) {
  // The same corner mirrored about the diagonal: the arc now runs
  // counter-clockwise.
  const QNFigRec v = Line(0, 0, 0, 1000000);
  const QNFigRec a = Arc(kFigKindArcCcw, {0, 2000000}, 1000000, {0, 1000000}, {1000000, 2000000});
  FilletResult r{};
  ASSERT_EQ(FilletLineArc(0, 1000000, kR, v, a, &r), 0);
  // Mirroring swaps x and y, so the values are those of the horizontal case exchanged.
  EXPECT_EQ(r.cx, 100000);
  EXPECT_EQ(r.cy, 904555);
  EXPECT_EQ(r.t1x, 0);
  EXPECT_EQ(r.t1y, 904555);
  EXPECT_EQ(r.t2x, 90909);
  EXPECT_EQ(r.t2y, 1004141);
}

// A line one unit off vertical would be moved 10^11 units vertically, far
// outside the coordinate range: it is moved the same way sideways instead.
TEST_F(LineArcCorner, ANearlyVerticalLineIsOffsetSidewaysWhereTheVerticalShiftWouldNotFit) {
  // The slope is 1000000 to 1, so a sideways move of 100000 would need a vertical one of about
  // 100000 x 1000000 = 10^11, while a 32-bit coordinate ends near 2.1 x 10^9.
  const QNFigRec v = Line(-1, 0, 0, 1000000);
  const QNFigRec a = Arc(kFigKindArcCcw, {0, 2000000}, 1000000, {0, 1000000}, {1000000, 2000000});
  FilletResult r{};
  ASSERT_EQ(FilletLineArc(0, 1000000, kR, v, a, &r), 0);
  EXPECT_NEAR(r.cx, 100000, 2);
  EXPECT_NEAR(r.cy, 904555, 2);
  EXPECT_NEAR(r.t1x, 0, 2);
  EXPECT_NEAR(r.t1y, 904555, 2);
}

TEST_F(LineArcCorner, ASlantedLineIsOffsetPerpendicularlyByR) {
  // The line comes in at a slope of one half from (-1000000, -1000000).
  const QNFigRec slanted = Line(-1000000, -1000000, 1000000, 0);
  FilletResult r{};
  ASSERT_EQ(FilletLineArc(1000000, 0, kR, slanted, arc, &r), 0);
  // The centre lies R from the line and R outside the arc's circle.
  const double len = std::hypot(2000000.0, 1000000.0);
  // Cross product of the line's direction (2000000, 1000000) with the way from its start to the
  // centre, divided by the direction's length: the perpendicular distance. The products pass
  // 10^12, hence doubles.
  const double from_line = std::fabs((r.cx + 1000000.0) * 1000000.0 - (r.cy + 1000000.0) * 2000000.0) / len;
  EXPECT_NEAR(from_line, kR, 2.0);
  // The sum, not the difference: the fillet lies outside the arc's circle, as in the horizontal
  // case.
  EXPECT_NEAR(std::hypot(r.cx - 2000000.0, r.cy), 1000000.0 + kR, 2.0);
}

TEST_F(LineArcCorner, ARadiusTooLargeForTheElementsGivesNoFillet) {
  FilletResult r{};
  // The moved line lies at y = 5000000 or -5000000. The circle of radius 6000000 meets it at x =
  // 2000000 ± 3316625, both off the line's 0 to 1000000, and one of radius 4000000 does not reach
  // it.
  EXPECT_EQ(FilletLineArc(1000000, 0, 5000000, line, arc, &r), -1);
}

TEST(FilletArcArc, TwoArcsMeetingAtACornerAreRounded) {
  // Two clockwise quarter arcs of radius 1000000 meeting at (1000000, 0):
  // the first comes down from (0, 1000000) about (0, 0), the second goes on
  // up to (2000000, 1000000) about (2000000, 0).
  const QNFigRec first = Arc(kFigKindArcCw, {0, 0}, 1000000, {0, 1000000}, {1000000, 0});
  const QNFigRec second = Arc(kFigKindArcCw, {2000000, 0}, 1000000, {1000000, 0}, {2000000, 1000000});
  FilletResult r{};
  ASSERT_EQ(FilletArcArc(1000000, 0, 100000, first, second, &r), 0);
  // The fillet circle touches both from outside: centre on the mirror line.
  EXPECT_EQ(r.cx, 1000000);
  // With cx at 1000000 this puts the centre about 458258 off the axis. The tangent points then lie
  // at x = 1000000 / 1.1 = 909091 and, mirrored, 1090909, on either side of the corner.
  EXPECT_NEAR(std::hypot(r.cx - 0.0, r.cy), 1100000.0, 1.0);
  EXPECT_NEAR(std::hypot(r.t1x - 0.0, r.t1y), 1000000.0, 1.0);
  EXPECT_NEAR(std::hypot(r.t2x - 2000000.0, r.t2y), 1000000.0, 1.0);
  EXPECT_LT(r.t1x, 1000000);
  EXPECT_GT(r.t2x, 1000000);
}

TEST(FilletArcArc, OffsetCirclesThatOnlyTouchGiveNoFilletInThatTrial) {
  const OffsetCurve a = Circle(0, 0, 300000), b = Circle(1000000, 0, 300000);
  int32_t x[2], y[2];
  // Radii 500000 and 500000 about centres 1000000 apart touch at one point.
  const OffsetCurve touching_a = Circle(0, 0, 500000), touching_b = Circle(1000000, 0, 500000);
  EXPECT_EQ(OffsetParallelLA(touching_a, touching_b, x, y), 1);
  EXPECT_EQ(x[0], 500000);
  EXPECT_EQ(y[0], 0);
  int32_t cx[2], cy[2], tx[2], ty[2];
  // A single crossing is not enough for this step: it wants two to choose from, so touching
  // circles fail the trial.
  EXPECT_EQ(FilletCentreArcArc(a, b, 500000, 0, touching_a, touching_b, cx, cy, tx, ty), -1);
  // Inner touching as well.
  EXPECT_EQ(OffsetParallelLA(Circle(0, 0, 800000), Circle(300000, 0, 500000), x, y), 1);
  EXPECT_EQ(x[0], 800000);
}

TEST(OffsetCrossings, CirclesAndLinesCrossTwiceOnceOrNot) {
  int32_t x[2], y[2];
  // Equal radii put the crossings midway, at x = 300000, and half the chord is sqrt(500000² -
  // 300000²) = 400000. Going from the first centre towards positive x, left is positive y.
  EXPECT_EQ(OffsetParallelLA(Circle(0, 0, 500000), Circle(600000, 0, 500000), x, y), 2);
  EXPECT_EQ(x[0], 300000);
  EXPECT_EQ(y[0], 400000) << "first the crossing left of the way from the first centre";
  EXPECT_EQ(x[1], 300000);
  EXPECT_EQ(y[1], -400000);
  EXPECT_EQ(OffsetParallelLA(Circle(0, 0, 100), Circle(600000, 0, 100), x, y), 0);
  EXPECT_EQ(OffsetParallelLA(Circle(0, 0, 100), Circle(0, 0, 100), x, y), 0) << "one circle: no crossings";

  OffsetCurve line = OffsetCurveOf(Line(-1000000, 300000, 1000000, 300000));
  // The line runs towards positive x, so x = 400000 is further along it than -400000. The radii
  // 300000 and 299999 below show that touching counts and one unit short does not.
  EXPECT_EQ(OffsetParallelLL(line, Circle(0, 0, 500000), x, y), 2);
  EXPECT_EQ(x[0], 400000) << "first the crossing further along the line";
  EXPECT_EQ(y[0], 300000);
  EXPECT_EQ(x[1], -400000);
  EXPECT_EQ(OffsetParallelLL(line, Circle(0, 0, 300000), x, y), 1) << "tangent";
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(y[0], 300000);
  EXPECT_EQ(OffsetParallelLL(line, Circle(0, 0, 299999), x, y), 0);
}

// Nearness is the sum of the x and y distances, not the straight distance. In the last case (-30,
// -40) and (70, 0) both sum to 70, so they tie and stay. The answer is 0 whether or not the two
// are exchanged.
TEST(FilletSteps, TheNearerCrossingComesFirstAndATieKeepsTheOrder) {
  struct Case {
    int32_t x0, y0, x1, y1;
    bool swapped;
  } cases[] = {
      {100, 0, 50, 0, true},
      {50, 0, 100, 0, false},
      {30, 40, 40, 30, false},  // equal x plus y distances from the origin
      {-30, -40, 70, 0, false},
  };
  for (const Case& c : cases) {
    int32_t x[2] = {c.x0, c.x1}, y[2] = {c.y0, c.y1};
    EXPECT_EQ(NearerCrossingFirst(0, 0, x, y), 0);
    EXPECT_EQ(x[0], c.swapped ? c.x1 : c.x0);
    EXPECT_EQ(y[0], c.swapped ? c.y1 : c.y0);
  }
}

// The two directions differ at the ends: the counterclockwise arc holds both, the clockwise one
// holds its end but not its start. A caller that meets a clockwise arc exactly at its start is
// told it lies outside.
TEST(FilletSteps, AnArcsSweepHoldsItsEndsAsItsDirectionSays) {
  // The quarter from (1000, 0) to (0, 1000) about the origin.
  OffsetCurve ccw = Circle(0, 0, 1000);
  ccw.x1 = 1000, ccw.y1 = 0, ccw.x2 = 0, ccw.y2 = 1000;
  // The clockwise quarter from (0, 1000) down to (1000, 0).
  OffsetCurve cw = ccw;
  // The same quarter run the other way, so the ends are exchanged together with the kind; the
  // points between them must give the same answers.
  cw.kind = kFigKindArcCw;
  cw.x1 = 0, cw.y1 = 1000, cw.x2 = 1000, cw.y2 = 0;
  struct Case {
    const char* what;
    const OffsetCurve* arc;
    int32_t x, y;
    int outside;
  } cases[] = {
      {"ccw start", &ccw, 1000, 0, 0},   {"ccw end", &ccw, 0, 1000, 0},     {"ccw middle", &ccw, 707, 707, 0},
      {"ccw beyond", &ccw, -707, 707, 1}, {"ccw below", &ccw, 707, -707, 1}, {"cw start", &cw, 0, 1000, 1},
      {"cw end", &cw, 1000, 0, 0},       {"cw middle", &cw, 707, 707, 0},   {"cw beyond", &cw, -707, 707, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArcPointInRange(c.x, c.y, *c.arc, c.arc->kind == kFigKindArcCw), c.outside) << c.what;
}

// For (10, 0) on the line to (30, 31) the foot is at 300 / 1861 of its length, about (4.84,
// 4.997), and is cut to (4, 4) where rounding would give (5, 5). A foot beyond an end is still
// written, as with (-10, 0), which gives (-5, -5) and the answer 1.
TEST(FilletSteps, TheFootOnASegmentIsTruncatedAndFlaggedOutsideBeyondItsEnds) {
  struct Case {
    int32_t px, py, x1, y1, x2, y2;
    int32_t fx, fy;
    int outside;
  } cases[] = {
      {50, 70, 0, 0, 100, 0, 50, 0, 0},      {150, 70, 0, 0, 100, 0, 150, 0, 1},
      {30, 50, 10, 0, 10, 100, 10, 50, 0},   {30, -1, 10, 0, 10, 100, 10, -1, 1},
      {0, 10, 0, 0, 30, 30, 5, 5, 0},        {10, 0, 0, 0, 30, 31, 4, 4, 0},
      {-10, 0, 0, 0, 30, 30, -5, -5, 1},
  };
  for (const Case& c : cases) {
    int32_t fx = 0, fy = 0;
    EXPECT_EQ(PerpendicularFoot(c.px, c.py, c.x1, c.y1, c.x2, c.y2, &fx, &fy), c.outside) << c.px << "," << c.py;
    EXPECT_EQ(fx, c.fx) << c.px << "," << c.py;
    EXPECT_EQ(fy, c.fy) << c.px << "," << c.py;
  }
}

// The value follows y over the radius, not the true angle, and serves to order directions. (-600,
// -800) lies in the third quarter and gives 2 + 800 / 1000 = 2.8; (600, -800) in the fourth gives
// 4 - 800 / 1000 = 3.2. Radius 0 must be caught before the division.
TEST(FilletSteps, PseudoAnglesGrowCounterClockwiseThroughFourQuarters) {
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(1000, 0, 1000), 0.0);
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(0, 1000, 1000), 1.0);
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(-1000, 0, 1000), 2.0);
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(-600, -800, 1000), 2.8);
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(0, -1000, 1000), 3.0);
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(600, -800, 1000), 3.2);
  EXPECT_DOUBLE_EQ(OffsetLineLineCross(5, 7, 0), 0.0) << "radius 0";
}

}  // namespace
