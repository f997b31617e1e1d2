/*
 * Checks the codes that a segment or arc contributes when a ray runs left from the test point, and
 * the side of a circle on which a point lies. A full crossing is 3, positive downward and negative
 * upward. An edge that ends on the ray gives 2 and one that starts there 1, so two edges passing
 * through a shared vertex add up to one crossing. 30 marks a point on the edge itself.
 */
#include "core/base/geometry/winding.h"

#include <gtest/gtest.h>

#include "core/base/geometry/geometry_internal.h"

namespace {

TEST(LineWindingNumber, CodesAgainstTheLeftwardRay) {
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    int want;
  } cases[] = {
      {"upward, crossing between ends", -10, -10, -10, 10, -3},
      {"downward, crossing between ends", -10, 10, -10, -10, 3},
      {"sloped upward crossing", -20, -10, 0, 10, -3},
      {"right of the point", 10, -10, 10, 10, 0},
      {"upward, ending on the ray", -10, -10, -10, 0, -2},
      {"upward, starting on the ray", -10, 0, -10, 10, -1},
      {"downward, ending on the ray", -10, 10, -10, 0, 2},
      {"above the ray", -10, 5, -10, 10, 0},
      {"point on the interior", -10, -10, 10, 10, 30},
      {"horizontal through the point", -10, 0, 10, 0, 30},
      {"horizontal on the ray line, left", -20, 0, -10, 0, 10},
      {"horizontal elsewhere", -20, 5, 10, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LineWindingNumber(0, 0, c.x1, c.y1, c.x2, c.y2), c.want) << c.what;
}

TEST(LineWindingNumber, VertexOnTheRaySumsToThreeWhenPassingAndOneWhenTouching) {
  // Passing is -2 for the arriving edge and -1 for the leaving one. Touching is -2 + 1, as the
  // second edge goes back down.
  int pass = LineWindingNumber(0, 0, -20, -10, -10, 0) + LineWindingNumber(0, 0, -10, 0, -20, 10);
  int touch = LineWindingNumber(0, 0, -20, -10, -10, 0) + LineWindingNumber(0, 0, -10, 0, 0, -10);
  EXPECT_EQ(pass, -3);
  EXPECT_EQ(touch, -1);
}

TEST(CirclePointSide, FiveUnitBand) {
  // The band is taken on squared distances: 99² is 9801, under 10000 - 25, and 101² is 10201, over
  // 10025.
  EXPECT_EQ(CirclePointSide(0, 99, 0, 0, 100), -1);
  EXPECT_EQ(CirclePointSide(0, 100, 0, 0, 100), 0);
  EXPECT_EQ(CirclePointSide(1, 100, 0, 0, 100), 0);  // 10001 within 10000 + 25
  EXPECT_EQ(CirclePointSide(0, 101, 0, 0, 100), 1);
}

TEST(ArcWindingNumber, CodesOfArcsAgainstTheRay) {
  // Arcs about the origin, radius 100. The upper half runs counterclockwise
  // from (100, 0) to (-100, 0) (flag 1), or is given reversed with flag 0.
  struct Case {
    // From (0, 50) the ray meets the arc once, where it descends at x = -86.6, hence 3. From (200,
    // 50) it also meets the rising right side, and 3 - 3 is 0.
    const char* what;
    int32_t px, py, x1, y1, x2, y2;
    int flag, want;
  } cases[] = {
      {"inside a full circle", 0, 0, 100, 0, 100, 0, 1, 20},
      {"outside a full circle", 150, 0, 100, 0, 100, 0, 1, 0},
      {"left of the circle", -150, 0, 100, 0, -100, 0, 1, 0},
      {"above the circle", 0, 150, 100, 0, -100, 0, 1, 0},
      {"on the arc", 0, 100, 100, 0, -100, 0, 1, 30},
      {"on the reversed arc", 0, 100, -100, 0, 100, 0, 0, 30},
      {"one crossing, downward", 0, 50, 100, 0, -100, 0, 1, 3},
      {"one crossing, upward", 0, 50, -100, 0, 100, 0, 0, -3},
      {"two crossings", 200, 50, 100, 0, -100, 0, 1, 0},
      {"tangent away from the ends", 50, 100, 100, 0, -100, 0, 1, 0},
      {"both ends on the ray's line", 0, 0, 100, 0, -100, 0, 1, 2},
      {"both ends on the ray's line, reversed", 0, 0, -100, 0, 100, 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArcWindingNumber(c.px, c.py, c.x1, c.y1, c.x2, c.y2, 0, 0, 100, c.flag), c.want) << c.what;
}

}  // namespace
