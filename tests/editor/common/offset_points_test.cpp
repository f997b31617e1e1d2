#include "editor/common/offset_points.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct CompareCase {
  int32_t cx, cy, r, px, py;
  int want;
};

TEST(OffsetPoints, CompareAgainstCircle) {
  const CompareCase cases[] = {
      {0, 0, 500, 300, 400, 0},     // exactly on the circle (3-4-5)
      {0, 0, 500, 300, 401, 1},     // just outside
      {0, 0, 500, 300, 399, -1},    // just inside
      {100, -100, 0, 100, -100, 0}, // radius 0 at the centre
      {100, -100, 0, 101, -100, 1},
      // Opposite corners of the work area: squares far beyond 32 bits.
      {-150000000, -150000000, 200000000, 150000000, 150000000, 1},
      {-150000000, -150000000, INT32_MAX, 150000000, 150000000, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OffsetCompare(c.cx, c.cy, c.r, c.px, c.py), c.want)
        << c.cx << "," << c.cy << " r " << c.r << " point " << c.px << "," << c.py;
}

struct NearCase {
  int32_t x1, y1, x2, y2;
  bool want;
};

TEST(OffsetPoints, NearIsTheSumOfBothDifferences) {
  const NearCase cases[] = {
      {0, 0, 600, 400, true},
      {0, 0, 600, 401, false},
      {0, 0, 1001, 0, false},
      {0, 0, 1000, 0, true},
      {0, 0, 0, 1000, true},
      {0, 0, -600, -400, true},   // the distance has no direction
      {0, 0, -600, -401, false},
      {INT32_MIN, 0, INT32_MAX, 0, false},  // must not wrap into "near"
  };
  for (const auto& c : cases)
    EXPECT_EQ(OffsetNear(c.x1, c.y1, c.x2, c.y2), c.want) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
}

TEST(OffsetPoints, PntEqualNeedsBothCoordinates) {
  EXPECT_EQ(PntEqual(5, -7, 5, -7), 1);
  EXPECT_EQ(PntEqual(5, -7, 5, -8), 0);
  EXPECT_EQ(PntEqual(5, -7, 6, -7), 0);
  EXPECT_EQ(PntEqual(-7, 5, 5, -7), 0);  // swapped coordinates are a different point
}

}  // namespace
