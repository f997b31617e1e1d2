/*
 * Checks the arc helpers on small shapes whose answers can be worked out by hand: centres from
 * points and a radius, pseudo-angles and span tests, sweep and length, and bounding boxes. Arcs
 * run counterclockwise from start to end unless a direction argument of 1 makes them clockwise,
 * and identical ends stand for the full circle. The cases concentrate on the +x axis, where angles
 * start over, and on rounding, which differs between helpers.
 */
#include "core/base/geometry/arc.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(ArcCentre, TwoPointsAndARadius) {
  struct Case {
    int side;
    int32_t r;
    int16_t want;
    FmtXY centre;
  } cases[] = {
      {0, 100, 0, {50, 87}},   // left of the chord (0, 0) -> (100, 0)
      {1, 100, 0, {50, -87}},  // right of it
      {0, 50, 0, {50, 0}},     // exactly half the chord: the midpoint
      {1, 49, 2, {-1, -1}},    // too small: nothing written
  };
  // Half the chord is 50, so radius 100 puts the centre sqrt(100² - 50²) = 86.6, rounded to 87,
  // off the chord's midpoint. Radius 49 cannot span the chord, and the -1 marks must survive.
  for (const Case& c : cases) {
    FmtXY centre{-1, -1};
    EXPECT_EQ(Get2PArcCenterPoint(c.side, 0, 0, 100, 0, c.r, &centre), c.want) << c.r;
    EXPECT_EQ(centre, c.centre) << c.r;
  }
  FmtXY centre{-1, -1};
  EXPECT_EQ(Get2PArcCenterPoint(0, 5, 5, 5, 5, 100, &centre), 1);

  FmtXY two[2] = {};
  // The result is the number of centres, the left one first; coincident points give -1 and too
  // small a radius -2, where Get2PArcCenterPoint answers 1 and 2.
  EXPECT_EQ(Get2CenterPoint(0, 0, 100, 0, 100, two), 2);
  EXPECT_EQ(two[0], (FmtXY{50, 87}));
  EXPECT_EQ(two[1], (FmtXY{50, -87}));
  EXPECT_EQ(Get2CenterPoint(0, 0, 100, 0, 50, two), 1);
  EXPECT_EQ(two[0], (FmtXY{50, 0}));
  EXPECT_EQ(Get2CenterPoint(5, 5, 5, 5, 100, two), -1);
  EXPECT_EQ(Get2CenterPoint(0, 0, 100, 0, 49, two), -2);
}

TEST(ArcCentre, ThreePointsAndTheMidpointOfAnArc) {
  FmtXY c{-1, -1};
  int32_t r = -1;
  EXPECT_EQ(Get3PArcParam(100, 0, 0, 100, -100, 0, &c, &r), 0);
  EXPECT_EQ(c, (FmtXY{0, 0}));
  EXPECT_EQ(r, 100);
  EXPECT_EQ(Get3PArcParam(0, 0, 10, 10, 20, 20, &c, &r), -1);  // collinear
  EXPECT_EQ(Get3PArcParam(0, 0, 10, 10, 0, 0, &c, &r), -1);    // two points the same
  // 100 · cos 45° = 70.7 becomes 70, not 71. With the ends exchanged the sweep is 270 degrees, so
  // the midpoint lies at 90 + 135 = 225 degrees.
  EXPECT_EQ(Get_Circum_Center(100, 0, 0, 100, 0, 0, 100), (FmtXY{70, 70}));    // offsets truncated
  EXPECT_EQ(Get_Circum_Center(0, 100, 100, 0, 0, 0, 100), (FmtXY{-70, -70}));  // the long way round
}

TEST(ArcAngles, PseudoAngleAndRange) {
  struct Case {
    double dx, dy, r, want;
  } cases[] = {{100, 0, 100, 0}, {0, 100, 100, 1}, {-100, 0, 100, 2}, {0, -100, 100, 3}, {-5, 5, 0, 2}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ArcAngleCalc(c.dx, c.dy, c.r), c.want) << c.dx << "," << c.dy;
  EXPECT_DOUBLE_EQ(drcArcAngleCal(0, -100, 100), 3);

  struct On {
    int32_t px, py, sx, sy, ex, ey;
    int want;
  } on[] = {
      {70, 70, 100, 0, 0, 100, 0},   {-70, 70, 100, 0, 0, 100, 1},  {70, -70, 100, 0, 0, 100, 1},
      {-70, -70, 100, 0, 100, 0, 0},  // full circle
      {100, 0, 0, -100, 0, 100, 0},   {-100, 0, 0, -100, 0, 100, 1},  // across +x
  };
  // 0 means within the span, 1 outside it. The last two arcs start at 270 degrees and end at 90,
  // so a plain start <= angle <= end comparison would wrongly refuse the point at angle 0.
  for (const On& c : on) EXPECT_EQ(OnArcPointCheck(c.px, c.py, 0, 0, c.sx, c.sy, c.ex, c.ey, 100), c.want);

  EXPECT_EQ(CirclePointCheck(0, 0, 100, 0, 100), 0);
  EXPECT_EQ(CirclePointCheck(0, 0, 100, 71, 71), 0);  // 100.4 rounds onto the circle
  EXPECT_EQ(CirclePointCheck(0, 0, 100, 70, 70), 1);
  EXPECT_EQ(CirclePointCheck(0, 0, 100, 80, 80), -1);
}

TEST(ArcAngles, SweepAndLength) {
  const double pi = kGeoPi;
  EXPECT_DOUBLE_EQ(GetArcAngle(100, 0, 0, 100, 0, 0, 0), pi / 2);
  EXPECT_DOUBLE_EQ(GetArcAngle(100, 0, 0, 100, 0, 0, 1), 3 * pi / 2);
  EXPECT_DOUBLE_EQ(GetArcAngle(0, 100, 100, 0, 0, 0, 1), pi / 2);
  EXPECT_DOUBLE_EQ(GetArcAngle(100, 0, 100, 0, 0, 0, 0), kGeoTwoPi);
  // The ends share a ray but are different points, so the sweep is 0; a full turn needs identical
  // ends, not just equal angles.
  EXPECT_DOUBLE_EQ(GetArcAngle(100, 0, 200, 0, 0, 0, 0), 0);

  EXPECT_DOUBLE_EQ(GetArcDistance(100, 0, 90), kGeoTwoPi * 25);
  EXPECT_DOUBLE_EQ(GetArcDistance(100, 270, 90), kGeoTwoPi * 50);
  EXPECT_DOUBLE_EQ(GetArcDistance(100, 30, 30), kGeoTwoPi * 100);  // equal angles: full circle
  EXPECT_EQ(GetArcDistance2(100, 0, 0, 100, 0, 0, 0, 100), 157);
  EXPECT_EQ(GetArcDistance2(100, 0, 0, 100, 1, 0, 0, 100), 471);

  EXPECT_EQ(Get_RemainingSideDist(5, 3, 0.4), 4);
  // The remaining leg is sqrt(25 - 9) = 4; the last argument is added before rounding, so 4.5
  // becomes 5 while 4.4 above stays 4.
  EXPECT_EQ(Get_RemainingSideDist(5, 3, 0.5), 5);
  EXPECT_EQ(Get_RemainingSideDist(3, 5, 0), 0);  // leg longer than the hypotenuse
  EXPECT_EQ(Get_SlantLineDist(3, 4, 0), 5);
  EXPECT_EQ(Get_SlantLineDist(3, 4, -0.5), 5);  // 4.5 rounds away from zero
}

TEST(ArcExtent, QuadrantCrossings) {
  struct Case {
    int32_t x1, y1, x2, y2;
    int qs, qe, want;
  } cases[] = {
      {10, 1, 11, 1, 0, 0, 4},     // almost a full turn inside quadrant 0
      {10, 1, 9, 2, 0, 0, 0},
      {100, 0, -100, 0, 0, 1, 1},
      {100, 0, 0, -100, 0, 3, 3},
      {0, -100, 100, 0, 3, 0, 1},
      {-10, -1, -11, -1, 2, 2, 4},
      {-11, -1, -10, -1, 2, 2, 0},
  };
  for (const Case& c : cases) {
    int qs = -1, qe = -1;
    // The result counts the quadrant borders crossed. With both ends in one quadrant their order
    // decides: (10, 1) to (11, 1) goes from 5.7 to 5.2 degrees, nearly a full turn, hence 4. A
    // point on -x belongs to quadrant 1, so the upper half circle crosses one border.
    EXPECT_EQ(Arc_Direction(c.x1, c.y1, c.x2, c.y2, 0, 0, &qs, &qe), c.want) << c.x1 << "," << c.y1;
    EXPECT_EQ(qs, c.qs);
    EXPECT_EQ(qe, c.qe);
  }
}

TEST(ArcExtent, RadiusFromABrokenFileStaysDefined) {
  // The most negative radius has no negation; the box stays within the range.
  FmtXY lo, hi;
  // The arc passes through -x, where the least x is centre minus radius: 0 + 2147483648 is one
  // more than int32_t holds, so the largest value is expected.
  Arc_MinMaxPointGet(0, 100, 0, -100, 0, 0, std::numeric_limits<int32_t>::min(), &lo, &hi);
  EXPECT_EQ(lo.x, std::numeric_limits<int32_t>::max());
}

TEST(ArcExtent, BoxOfACounterclockwiseArc) {
  constexpr int32_t r = 100;
  struct Case {
    int32_t x1, y1, x2, y2;
    MinMaxRect want;
  } cases[] = {
      {r, 0, 0, r, {0, 0, r, r}},
      {0, r, r, 0, {-r, -r, r, r}},
      {r, 0, -r, 0, {-r, 0, r, r}},
      {0, -r, 0, r, {0, -r, r, r}},
  };
  for (const Case& c : cases) {
    FmtXY lo, hi;
    // The box takes in both ends and each axis point the arc passes: (0, r) to (r, 0) sweeps 270
    // degrees through -x and -y and so fills the whole square.
    Arc_MinMaxPointGet(c.x1, c.y1, c.x2, c.y2, 0, 0, r, &lo, &hi);
    EXPECT_EQ(lo, (FmtXY{c.want.minx, c.want.miny})) << c.x1 << "," << c.y1;
    EXPECT_EQ(hi, (FmtXY{c.want.maxx, c.want.maxy})) << c.x1 << "," << c.y1;
  }
  FmtXY lo, hi;
  // Width 21 adds a truncated half of 10 on each side, even where the arc merely ends.
  Arc_MinMaxPointGetWidth(r, 0, 0, r, 0, 0, r, 1, 21, &lo, &hi);  // clockwise: three quarters
  EXPECT_EQ(lo, (FmtXY{-110, -110}));
  EXPECT_EQ(hi, (FmtXY{110, 110}));
  Arc_MinMaxPointGetWidth(r, 0, 0, r, 0, 0, r, 0, 21, &lo, &hi);
  EXPECT_EQ(lo, (FmtXY{-10, -10}));
  EXPECT_EQ(hi, (FmtXY{110, 110}));
}

}  // namespace
