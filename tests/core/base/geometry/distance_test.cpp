/*
 * Exercises point and line distances, the choice between two candidate points, and the placing of
 * a point against a segment's extent. The tests feed tables of literal coordinates through the
 * functions and compare each result with the expected value in the same row. They share no state,
 * so each can run alone.
 */
#include "core/base/geometry/distance.h"

#include <gtest/gtest.h>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(Distance, PointsAndLines) {
  EXPECT_EQ(Distance_Pnt_to_Pnt(0, 0, 3, 4), 5);
  // The root of 2 is 1.41 and that of 5 is 2.24, so the integer results are 1 and 2.
  EXPECT_EQ(Distance_Pnt_to_Pnt(0, 0, 1, 1), 1);
  EXPECT_EQ(Distance_Pnt_to_Pnt(0, 0, 1, 2), 2);
  EXPECT_EQ(Distance_Pnt_to_Pnt(-2000000000, 0, 2000000000, 0), 2147483647);  // clamped, not wrapped
  EXPECT_DOUBLE_EQ(DistanceSquare(3, 4), 25);
  struct Case {
    int32_t px, py, x1, y1, x2, y2;
    double want;
  } cases[] = {
      {0, 10, 0, 0, 10, 0, 10},       // the infinite line: beyond the segment too
      {50, -10, 0, 0, 10, 0, 10},
      {10, 0, 0, 0, 10, 10, 7.0710678118654755},
      {3, 4, 0, 0, 0, 0, 5},          // coincident points: distance to the point
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DistanceF(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.want);
    EXPECT_DOUBLE_EQ(DistanceFF(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.want);
    EXPECT_EQ(Distance(c.px, c.py, c.x1, c.y1, c.x2, c.y2), dtol(c.want));
    EXPECT_NEAR(DistanceSquare_Pnt_to_Line(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.want * c.want, 1e-9);
  }
}

TEST(NearestPoint, FiveUnitsDecide) {
  // P1 sits at d1 to the right of the origin and P2 at d2 to the left. A difference of up to 5
  // counts as a tie: 103 and 100 give code 0 with P1, though P2 is nearer.
  struct Case {
    int32_t d1, d2;
    int code;
  } cases[] = {{100, 103, 0}, {103, 100, 0}, {100, 106, 1}, {106, 100, 2}, {100, 105, 0}};
  for (const Case& c : cases) {
    int code = -9;
    FmtXY p = NearestPoint(0, 0, c.d1, 0, -c.d2, 0, &code);
    EXPECT_EQ(code, c.code) << c.d1 << "," << c.d2;
    EXPECT_EQ(p, c.code == 2 ? (FmtXY{-c.d2, 0}) : (FmtXY{c.d1, 0}));
  }
  // A caller that does not need the code may pass null.
  EXPECT_EQ(NearestPoint(0, 0, 10, 0, 1000, 0, nullptr), (FmtXY{10, 0}));
}

TEST(NearestPoint, ArcEndReachedFirstByTurning) {
  struct Case {
    int flag;
    int32_t px, py;
    int code;
  } cases[] = {
      {0, 70, 70, 2},   // counterclockwise from 45 degrees meets (0, 100) first
      {1, 70, 70, 1},   // clockwise meets (100, 0) first
      {0, 200, 0, 2},   // on P1's direction
      {1, 0, 200, 1},   // on P2's direction
  };
  for (const Case& c : cases) {
    int code = -9;
    FmtXY p = NearstPointArc(0, 0, 0, c.flag, c.px, c.py, 100, 0, 0, 100, &code);
    EXPECT_EQ(code, c.code) << c.flag << ": " << c.px << "," << c.py;
    EXPECT_EQ(p, c.code == 2 ? (FmtXY{0, 100}) : (FmtXY{100, 0}));
  }
  int code = -9;
  // Both ends lie in the same direction from the centre, so turning cannot separate them: P1 comes
  // back with code 0.
  EXPECT_EQ(NearstPointArc(0, 0, 0, 0, 70, 70, 100, 0, 103, 0, &code), (FmtXY{100, 0}));
  EXPECT_EQ(code, 0);
}

// Codes follow the coordinate order, not the order of the ends: (11, 0) lies past the first end
// (10, 0), yet gives 2 because 11 is above the larger x.
TEST(OnLinePointCheck, ExtentOnly) {
  struct Case {
    int32_t px, py, x1, y1, x2, y2;
    int want;
  } cases[] = {
      {-1, 0, 0, 0, 10, 0, 1},  {11, 0, 10, 0, 0, 0, 2},   {5, 100, 0, 0, 10, 0, 0},   // horizontal: x only
      {0, -1, 0, 0, 0, 10, 1},  {0, 11, 0, 0, 0, 10, 2},   {100, 5, 0, 0, 0, 10, 0},   // vertical: y only
      {5, 5, 0, 0, 10, 10, 0},  {-1, 5, 0, 0, 10, 10, 1},  {11, 5, 0, 0, 10, 10, 2},
      {5, -1, 0, 0, 10, 10, 1}, {5, 11, 10, 10, 0, 0, 2},  {10, 10, 0, 0, 10, 10, 0},  // borders included
      {7, 0, 0, 0, 10, 10, 0},  // off the line but within the extent
  };
  for (const Case& c : cases)
    EXPECT_EQ(OnLinePointCheck(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.want) << c.px << "," << c.py;
}

}  // namespace
