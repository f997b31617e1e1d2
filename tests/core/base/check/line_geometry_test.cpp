/*
 * Pins the exact integer results of the geometry helpers that the checks rely on: directions,
 * perpendicular feet, extents and crossings. Most tests walk a table of cases and compare both the
 * returned code and the coordinates written through the output pointers. The two are checked apart
 * because a code of 0 or 1 alone does not tell whether a point was written.
 */
#include "core/base/check/line_geometry.h"

#include <gtest/gtest.h>

#include "core/base/check/check_internal.h"
#include "tests/core/base/check/check_test_util.h"

namespace {

// The eight multiples of 45 degrees get the even codes 0 to 14 counterclockwise, and the open
// sectors between them get the odd ones. (100, 1) is less than one degree off the axis and still
// gives 1, so the comparison is exact. A line of no length has no direction and gives -1.
TEST(CheckLineGeometry, ExactDirectionCodes) {
  struct Case {
    int32_t dx, dy;
    int want;
  } cases[] = {
      {100, 0, 0},  {100, 1, 1},   {100, 100, 2},  {1, 100, 3},   {0, 100, 4},    {-1, 100, 5},
      {-100, 100, 6}, {-100, 1, 7}, {-100, 0, 8},  {-100, -1, 9}, {-100, -100, 10}, {-1, -100, 11},
      {0, -100, 12}, {1, -100, 13}, {100, -100, 14}, {100, -1, 15}, {0, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(drcLine_angle_code(Line(0, 0, c.dx, c.dy, 10)), c.want) << c.dx << "," << c.dy;
}

// The code is 0 when the foot falls on the segment and 1 when it lies beyond an end, but the foot
// is written either way. For the point (0, 100) and the line to (100, 50), the parameter is 5000 /
// 12500 = 0.4, giving (40, 20).
TEST(CheckLineGeometry, FeetOfPerpendiculars) {
  struct Case {
    const char* what;
    DRCLA line;
    int32_t px, py;
    int want;
    int32_t fx, fy;
  } cases[] = {
      {"45 degrees", Line(0, 0, 100, 100, 10), 10, 0, 0, 5, 5},
      {"135 degrees", Line(0, 100, 100, 0, 10), 0, 0, 0, 50, 50},
      {"horizontal", Line(0, 0, 100, 0, 10), 50, 30, 0, 50, 0},
      {"horizontal, beyond the end", Line(0, 0, 100, 0, 10), 150, 30, 1, 150, 0},
      {"vertical", Line(0, 0, 0, 100, 10), 30, 50, 0, 0, 50},
      {"vertical, before the start", Line(0, 0, 0, 100, 10), 30, -5, 1, 0, -5},
      {"general slope", Line(0, 0, 100, 50, 10), 0, 100, 0, 40, 20},
      {"general slope, outside", Line(0, 0, 100, 50, 10), -100, 0, 1, -80, -40},
      {"no length", Line(7, 7, 7, 7, 10), 50, 50, 0, 7, 7},
  };
  for (const Case& c : cases) {
    int32_t fx = -1, fy = -1;
    EXPECT_EQ(drcPtLin_suisen(c.px, c.py, c.line, &fx, &fy), c.want) << c.what;
    EXPECT_EQ(fx, c.fx) << c.what;
    EXPECT_EQ(fy, c.fy) << c.what;
  }
}

// The foot on an arc is the point of the circle toward the given point, and 1 means that it lies
// outside the sweep. 100 / sqrt(2) is 70.71 and is expected as 70 and -70, so the fraction is cut
// toward zero.
TEST(CheckLineGeometry, PointsOnArcs) {
  const DRCLA quarter = Arc(100, 0, 0, 100, 0, 0, 100, 10);
  int32_t fx, fy;
  EXPECT_EQ(drcPtArc_suisen(200, 200, quarter, &fx, &fy), 0);
  EXPECT_EQ(fx, 70);
  EXPECT_EQ(fy, 70);
  EXPECT_EQ(drcPtArc_suisen(-200, -200, quarter, &fx, &fy), 1);
  EXPECT_EQ(fx, -70);
  EXPECT_EQ(drcPtArc_suisen(0, 0, quarter, &fx, &fy), 0);  // the centre: the arc's start
  EXPECT_EQ(fx, 100);
  EXPECT_EQ(fy, 0);
  EXPECT_EQ(drcArcOnlineAngleCheck(-70, -70, quarter), 1);
  EXPECT_EQ(drcArcOnlineAngleCheck(-70, -70, Arc(100, 0, 100, 0, 0, 0, 100, 10)), 0);  // full circle
}

// A coordinate under the line's range gives 2 and one above it gives 1, whichever axis it is on.
// The ends themselves count as inside, so (100, 100) gives 0.
TEST(CheckLineGeometry, ExtentCodes) {
  const DRCLA line = Line(0, 0, 100, 100, 10);
  struct Case {
    int32_t px, py;
    int want;
  } cases[] = {{50, -1, 2}, {50, 101, 1}, {-1, 50, 2}, {101, 50, 1}, {50, 50, 0}, {100, 100, 0}, {-1, -1, 2}};
  for (const Case& c : cases) EXPECT_EQ(drcLineOnlinePointCheck(c.px, c.py, line), c.want) << c.px << "," << c.py;
}

TEST(CheckLineGeometry, EndBeyondIsTheEndThePointPassed) {
  // A falling line: below its lowest y lies beyond its end, not its start.
  const DRCLA falling = Line(0, 100, 100, 0, 10), rising = Line(0, 0, 100, 100, 10);
  struct Case {
    const DRCLA* line;
    int32_t px, py;
    FmtXY end;
  } cases[] = {
      {&falling, 105, -5, {100, 0}}, {&falling, -5, 105, {0, 100}},
      {&rising, 105, 105, {100, 100}}, {&rising, -5, -5, {0, 0}},
  };
  for (const Case& c : cases) {
    FmtXY e = drcLineEndBeyond(c.px, c.py, *c.line);
    EXPECT_EQ(e.x, c.end.x) << c.px << "," << c.py;
    EXPECT_EQ(e.y, c.end.y) << c.px << "," << c.py;
  }
}

// A crossing on both segments gives 3. The three ways to get 0 differ in their output: a crossing
// outside an extent is still written, parallel lines write nothing, and a crossing too far away is
// written as (0, 0). In that last case x would be about -10^13, which no int32_t holds.
TEST(CheckLineGeometry, LineCrossings) {
  struct Case {
    const char* what;
    DRCLA a, b;
    int want;
    int32_t x, y;
  } cases[] = {
      {"right angle", Line(-1000, 7, 1000, 7, 10), Line(3, -1000, 3, 1000, 10), 3, 3, 7},
      {"right angle, either order", Line(3, -1000, 3, 1000, 10), Line(-1000, 7, 1000, 7, 10), 3, 3, 7},
      {"horizontal and rising", Line(-1000, 7, 1000, 7, 10), Line(0, 0, 100, 100, 10), 3, 7, 7},
      {"horizontal and falling", Line(-1000, 7, 1000, 7, 10), Line(0, 100, 100, 0, 10), 3, 93, 7},
      {"vertical and falling", Line(10, -100, 10, 100, 10), Line(0, 100, 100, 0, 10), 3, 10, 90},
      {"vertical and rising", Line(10, -100, 10, 100, 10), Line(0, 0, 100, 100, 10), 3, 10, 10},
      {"two diagonals", Line(0, 0, 100, 100, 10), Line(0, 100, 100, 0, 10), 3, 50, 50},
      {"general slopes", Line(0, 0, 100, 50, 10), Line(0, 50, 100, 0, 10), 3, 50, 25},
      {"vertical and general", Line(50, -100, 50, 100, 10), Line(0, 0, 100, 50, 10), 3, 50, 25},
      {"crossing outside one extent", Line(0, 0, 100, 0, 10), Line(200, -50, 200, 50, 10), 0, 200, 0},
      {"parallel", Line(0, 0, 100, 0, 10), Line(0, 10, 100, 10, 10), 0, -1, -1},
      {"equal slopes", Line(0, 0, 100, 50, 10), Line(0, 10, 100, 60, 10), 0, -1, -1},
      {"off the plane", Line(0, 0, 1000000, 1, 10), Line(0, 10, 999999, 11, 10), 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 separates an output left untouched from one written as 0.
    int32_t x = -1, y = -1;
    EXPECT_EQ(drcLineLineCrossPointCalc(c.a, c.b, &x, &y), c.want) << c.what;
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

}  // namespace
