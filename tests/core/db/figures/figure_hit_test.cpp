/*
 * Exercises the bare point tests on segments and arcs, which take plain coordinates and a reach
 * instead of a figure record. Tables of points sit on both sides of the limit, so a change from an
 * inclusive to an exclusive bound shows up at once. The reach is passed by address.
 */
#include "core/db/figures/figure_hit.h"

#include <gtest/gtest.h>

namespace {

TEST(PointOnLineCheck, PointsWithinTheRadiusOfTheSegmentHit) {
  const FmtXY s{0, 0}, e{10000, 0};
  struct Case {
    FmtXY p;
    int32_t r;
    int hit;
  } cases[] = {
      {{5000, 0}, 0, 1},       {{5000, 100}, 100, 1},  {{5000, 101}, 100, 0},
      {{-100, 0}, 100, 1},     {{-101, 0}, 100, 0},    {{10050, 50}, 100, 1},
      {{10200, 0}, 100, 0},    {{5000, -100}, 100, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pDL_PointOnLine_Check(&c.r, c.p, s, e), c.hit) << c.p.x << "," << c.p.y << " r " << c.r;
}

TEST(PointOnLineCheck, ADiagonalAndAOnePointSegment) {
  int32_t r = 10;
  // The point lies 10 / sqrt(2), about 7, from the diagonal; the next one is about 28 away.
  EXPECT_EQ(pDL_PointOnLine_Check(&r, FmtXY{5005, 4995}, FmtXY{0, 0}, FmtXY{10000, 10000}), 1);
  EXPECT_EQ(pDL_PointOnLine_Check(&r, FmtXY{5020, 4980}, FmtXY{0, 0}, FmtXY{10000, 10000}), 0);
  // With both ends equal, the distance to that one point counts: offsets 6 and 8 give exactly 10,
  // still a hit.
  EXPECT_EQ(pDL_PointOnLine_Check(&r, FmtXY{106, 108}, FmtXY{100, 100}, FmtXY{100, 100}), 1);
  EXPECT_EQ(pDL_PointOnLine_Check(&r, FmtXY{0, 0}, FmtXY{100, 100}, FmtXY{100, 100}), 0);
}

TEST(PointOnArcCheck, TheArcRunsCounterclockwiseFromFirstToSecond) {
  const FmtXY c{0, 0}, east{10000, 0}, north{0, 10000};
  // The points at 7071 lie about 10000 from the centre, so those rows turn on direction alone.
  int32_t r = 50;
  struct Case {
    FmtXY p;
    FmtXY first, second;
    int hit;
  } cases[] = {
      {{7071, 7071}, east, north, 1},    // 45 degrees, on the quarter
      {{-7071, 7071}, east, north, 0},   // 135 degrees, beyond it
      {{-7071, 7071}, north, east, 1},   // the other three quarters
      {{7071, 7071}, north, east, 0},
      {{7100, 7100}, east, north, 1},    // radius 10041: within 50
      {{7200, 7200}, east, north, 0},    // radius 10182
      {{10000, 0}, east, north, 0},      // exactly on the first direction
      {{-7071, -7071}, east, east, 1},   // a full circle takes every direction
      {{20000, 0}, east, east, 0},       // outside the circle's box
  };
  for (const Case& k : cases)
    EXPECT_EQ(pDL_PointOnArc_Check(&r, k.p, k.first, k.second, c, 10000), k.hit) << k.p.x << "," << k.p.y;
}

}  // namespace
