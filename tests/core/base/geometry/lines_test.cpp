/*
 * Checks line equations, points laid off along a direction, and angles in degrees, radians and
 * sixteenths of a turn. The equation tests compare coefficients directly, or substitute a point
 * where scale and sign are left open. Integer points are compared after rounding. Zero-length
 * input gives no direction, so several tests pin down the answer chosen for it.
 */
#include "core/base/geometry/lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

// One row: two points, the return value, and the coefficients of ax + by + c = 0.
struct LineCase {
  int32_t x1, y1, x2, y2;
  int ok;
  double a, b, c;
};

// For (0, 0) to (10, 20) a is the y difference 20 and b the negated x difference -10. For (0, 0)
// to (10, -10) this gives -10 and -10, and both signs are turned to make a non-negative.
TEST(Chokusen, NormalForm) {
  const LineCase cases[] = {
      {0, 5, 10, 5, 1, 0, 1, -5},     // horizontal: unit normal
      {10, 5, 0, 5, 1, 0, 1, -5},     // same line either way round
      {3, 0, 3, 9, 1, 1, 0, -3},      // vertical
      {3, 9, 3, 0, 1, 1, 0, -3},
      {0, 0, 10, 20, 1, 20, -10, 0},  // sloped lines keep their scale
      {0, 0, 10, -10, 1, 10, 10, 0},  // a made non-negative
      {2, 2, 2, 2, 0, 0, 0, 0},       // coincident points
  };
  for (const LineCase& t : cases) {
    double a = 9, b = 9, c = 9;
    EXPECT_EQ(Chokusen(t.x1, t.y1, t.x2, t.y2, &a, &b, &c), t.ok);
    EXPECT_DOUBLE_EQ(a, t.a);
    EXPECT_DOUBLE_EQ(b, t.b);
    EXPECT_DOUBLE_EQ(c, t.c);
  }
}

TEST(Chokusen, PerpendicularAndParallelThroughAPoint) {
  double a, b, c;
  ASSERT_EQ(ChokkouSen(5, 5, 0, 0, 10, 0, &a, &b, &c), 1);  // x = 5
  // Substituting the point leaves the scale of the equation free.
  EXPECT_DOUBLE_EQ(a * 5 + c, 0);
  EXPECT_DOUBLE_EQ(b, 0);
  ASSERT_EQ(ChokkouSenF(2.5, 0, 0, 0, 10, 10, &a, &b, &c), 1);
  EXPECT_DOUBLE_EQ(a * 2.5 + b * 0 + c, 0);
  EXPECT_DOUBLE_EQ(-b * 10 + a * 10, 0);  // runs along (-b, a), perpendicular to (10, 10)
  ASSERT_EQ(HeikouSen(0, 7, 0, 0, 10, 0, &a, &b, &c), 1);
  EXPECT_DOUBLE_EQ(a, 0);
  EXPECT_DOUBLE_EQ(b, 1);
  EXPECT_DOUBLE_EQ(c, -7);
  // Coincident points fix no direction, so both functions return 0.
  EXPECT_EQ(ChokkouSen(1, 1, 4, 4, 4, 4, &a, &b, &c), 0);
  EXPECT_EQ(HeikouSen(1, 1, 4, 4, 4, 4, &a, &b, &c), 0);
}

TEST(PointsAlong, DistanceFromAPointTowardAnother) {
  struct Case {
    int32_t x1, y1, x2, y2, d;
    FmtXY want;
  } cases[] = {
      {0, 0, 3, 4, 10, {6, 8}},    // beyond the second point
      {0, 0, 3, 4, -5, {-3, -4}},  // backwards
      {0, 0, 3, 4, 3, {2, 2}},     // (1.8, 2.4) rounded
      {7, 7, 7, 7, 50, {7, 7}},    // no direction: the start point
  };
  for (const Case& c : cases) EXPECT_EQ(XYfromPoint(c.x1, c.y1, c.x2, c.y2, c.d), c.want);
  double f[2];
  // The return value is the caller's own array. The unit vector (0.6, 0.8) times 2.5 gives (1.5,
  // 2).
  EXPECT_EQ(XYfromPointF(f, 0, 0, 3, 4, 2.5), f);
  EXPECT_DOUBLE_EQ(f[0], 1.5);
  EXPECT_DOUBLE_EQ(f[1], 2.0);
  EXPECT_EQ(XYDistAngle(0, 0, 100, 90), (FmtXY{0, 100}));
  EXPECT_EQ(XYDistAngle(10, 10, 100, 225), (FmtXY{-61, -61}));
  EXPECT_EQ(XYDistAngleRad(10, 10, 100, kGeoPi), (FmtXY{-90, 10}));
}

TEST(PointsAlong, SimilarPointScalesAndSubtractsPerAxis) {
  // The first two arguments are per-axis switches: 0 adds the scaled offset, 1 subtracts it. 10 ·
  // 1/2 is 5, so y becomes 105 here and 95 in the next call.
  EXPECT_EQ(Get_SimilarPoint(0, 0, 10, 10, 1, 2, 100, 100), (FmtXY{105, 105}));
  EXPECT_EQ(Get_SimilarPoint(0, 1, 10, 10, 1, 2, 100, 100), (FmtXY{105, 95}));
  EXPECT_EQ(Get_SimilarPoint(1, 0, 3, 0, 1, 2, 0, 0), (FmtXY{-2, 0}));  // -1.5 rounds away from zero
  // A zero divisor returns the base point unchanged.
  EXPECT_EQ(Get_SimilarPoint(0, 0, 10, 10, 1, 0, 100, 100), (FmtXY{100, 100}));
}

TEST(Angles, DegreesOfVectors) {
  struct Case {
    int32_t dx, dy;
    double want;
  } cases[] = {{1, 0, 0}, {1, 1, 45}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(GetAngle(5, 5, 5 + c.dx, 5 + c.dy), c.want, 1e-9);
    EXPECT_EQ(AngleDirection(5, 5, 5 + c.dx, 5 + c.dy), GetAngle(5, 5, 5 + c.dx, 5 + c.dy));
  }
}

// EXPECT_EQ asks for the exact double, so 3.141592653589793 in place of the literal for 180
// degrees would fail. No length gives -1 here, where GetAngle gives 0.
TEST(Angles, RadiansAreExactOnAxesAndDiagonals) {
  struct Case {
    int32_t dx, dy;
    double want;
  } cases[] = {
      {10, 0, 0.0},
      {-10, 0, 3.141592653589794},
      {0, 10, 1.570796326794897},
      {0, -10, 4.7123889803846915},
      {0, 0, -1.0},
      {1000, 1000, 0.7853981633974485},
      {-1000, 1000, 2.3561944901923457},
      {-1000, -1000, 3.9269908169872423},
      {1000, -1000, 5.49778714378214},
      {10000, 9995, 0.7853981633974485},  // within one part in a thousand
      // One part in a thousand exactly is not "within": |1 - 1000/999| is
      // 0.001001, so this is atan2, not the diagonal constant.
      {1000, 999, std::atan2(999.0, 1000.0)},
      {1, 2, std::atan2(2.0, 1.0)},
      {1, -2, std::atan2(-2.0, 1.0) + 6.283185307179588},
  };
  for (const Case& c : cases) EXPECT_EQ(GetAngleRad(0, 0, c.dx, c.dy), c.want) << c.dx << "," << c.dy;
  EXPECT_NE(GetAngleRad(0, 0, 1000, 999), 0.7853981633974485);
}

// Side 0 turns the segment's direction a quarter turn counterclockwise and side 1 clockwise,
// brought back into the range from -pi to pi: direction (-10, 0) is pi, and pi + pi/2 becomes
// -pi/2.
TEST(Angles, NormalDirectionAtTheSegmentEnd) {
  const double pi = kGeoPi;
  struct Case {
    int side;
    int32_t x1, y1, x2, y2;
    double want;
  } cases[] = {
      {0, 0, 0, 10, 0, pi / 2},   {1, 0, 0, 10, 0, -pi / 2},  {0, 0, 0, -10, 0, -pi / 2},
      {1, 0, 0, -10, 0, pi / 2},  {0, 0, 0, 0, 10, -pi},  // turned by -pi, and -pi is kept
             {1, 0, 0, 0, 10, 0},
      {0, 0, 0, 10, 10, 3 * pi / 4}, {1, 0, 0, 10, 10, -pi / 4}, {0, 0, 0, 0, -10, 0},
      {0, 4, 4, 4, 4, 0},  // no length
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ChokkouSenAngle(c.side, c.x1, c.y1, c.x2, c.y2), c.want, 1e-12)
        << c.side << ": " << c.x2 << "," << c.y2;
}

// Codes count counterclockwise from +x, with 4 at +y. An x offset as small as 99 counts as
// vertical and is judged before y, so (50, -50) gives 12 and not the diagonal's 14.
TEST(Angles, SixteenDirectionCodes) {
  struct Case {
    int32_t dx, dy;
    int want;
  } cases[] = {
      {99, 5000, 4},   {500, 500, 2},     {0, 0, 4},        {50, -50, 12},   {0, -5000, 12},
      {5000, 99, 0},   {-5000, 50, 8},    {1000, 200, 1},   {-1000, 200, 7}, {-1000, -200, 9},
      {1000, -200, 15}, {200, 1000, 3},   {-200, 1000, 5},  {-200, -1000, 11}, {200, -1000, 13},
      {-500, 500, 6},  {-500, -500, 10},  {500, -500, 14},
  };
  for (const Case& c : cases) EXPECT_EQ(Get_AngleCode16(0, 0, c.dx, c.dy), c.want) << c.dx << "," << c.dy;
}

}  // namespace
