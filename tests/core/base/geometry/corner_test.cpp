/*
 * Checks the corner helpers at two levels. calc_Fillet and calc_Chamfer take a corner and the far
 * ends of its two legs, and report through a status why a corner is refused: 1 for too straight, 2
 * for the first leg too short, 3 for the second. DropCorner, ChamferCorner and FilletCorner take
 * whole segments and write the points of the replaced outline in order, returning 0 when they
 * refuse.
 */
#include "core/base/geometry/corner.h"

#include <gtest/gtest.h>

#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(Fillet, TangentPointsCentreSideAndRefusals) {
  struct Case {
    const char* what;
    int32_t px, py, x1, y1, x2, y2, R;
    int ok, status, side;
    FmtXY centre, t1, t2;
  } cases[] = {
      {"right turn, legs 5000", 0, 0, 5000, 0, 0, 5000, 1000, 1, 0, 1, {1000, 1000}, {1000, 0}, {0, 1000}},
      {"left turn, legs 5000", 0, 0, 0, 5000, 5000, 0, 1000, 1, 0, 0, {1000, 1000}, {0, 1000}, {1000, 0}},
      {"135-degree corner", 0, 0, -5000, 0, 5000, 5000, 1000, 1, 0, 0, {-414, 1000}, {-414, 0}, {293, 293}},
      {"first leg 999", 0, 0, 999, 0, 0, 5000, 1000, 0, 2, 1, {}, {}, {}},
      {"second leg 999", 0, 0, 5000, 0, 0, 999, 1000, 0, 3, 1, {}, {}, {}},
      {"leg of exactly the tangent length", 0, 0, 1000, 0, 0, 5000, 1000, 1, 0, 1, {1000, 1000}, {1000, 0}, {0, 1000}},
      {"9 from the line: too straight", 0, 9, -5000, 0, 5000, 0, 1000, 0, 1, -1, {}, {}, {}},
  };
  for (const Case& c : cases) {
    FmtXY centre{}, t1{}, t2{};
    int side = -1, status = -1;
    // The tangent points lie R / tan(half the corner angle) along the legs: 1000 at a right angle,
    // so a leg of 999 is refused and 1000 just fits. At 135 degrees it is 1000 / tan 67.5° = 414,
    // which on the diagonal leg gives 414 · 0.707 = 293 in x and y.
    EXPECT_EQ(calc_Fillet(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.R, &centre, &t1, &t2, &side, &status), c.ok) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(side, c.side) << c.what;
    if (c.ok) {
      EXPECT_EQ(centre, c.centre) << c.what;
      EXPECT_EQ(t1, c.t1) << c.what;
      EXPECT_EQ(t2, c.t2) << c.what;
    }
  }
  FmtXY centre, t1, t2;
  int side;
  // Distance 10 from the line is enough to count as a corner, where 9 above was refused.
  EXPECT_EQ(calc_Fillet(0, 10, -5000, 0, 5000, 0, 10, &centre, &t1, &t2, &side, nullptr), 1);  // status optional
}

TEST(Chamfer, CutPointsAndRefusals) {
  struct Case {
    int32_t px, py, x1, y1, x2, y2, d;
    int ok, status;
    FmtXY cut1, cut2;
  } cases[] = {
      {0, 0, 1000, 0, 0, 2000, 500, 1, 0, {500, 0}, {0, 500}},
      {0, 0, 1000, 0, 0, 2000, 1000, 0, 2, {}, {}},  // the cut must be strictly shorter
      {0, 0, 3000, 0, 0, 2000, 2000, 0, 3, {}, {}},
      {0, 9, -3000, 0, 3000, 0, 100, 0, 1, {}, {}},
  };
  for (const Case& c : cases) {
    FmtXY cut1{}, cut2{};
    int status = -1;
    // The cut is measured along each leg. Unlike the fillet's tangent length it may not equal the
    // leg: 1000 on a leg of 1000 gives status 2.
    EXPECT_EQ(calc_Chamfer(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.d, &cut1, &cut2, &status), c.ok);
    EXPECT_EQ(status, c.status);
    if (c.ok) {
      EXPECT_EQ(cut1, c.cut1);
      EXPECT_EQ(cut2, c.cut2);
    }
  }
}

TEST(CornerEdits, DropChamferAndFilletOfTwoSegments) {
  const int32_t seg1[4] = {0, 0, 100, 0}, seg2[4] = {100, 0, 100, 100};
  FmtXY out[5];
  ASSERT_EQ(DropCorner(100, 0, seg1, seg2, out), 1);
  EXPECT_EQ(out[0], (FmtXY{0, 0}));
  EXPECT_EQ(out[1], (FmtXY{100, 100}));
  // The named corner must be the end both segments share; (5, 5) is on neither.
  EXPECT_EQ(DropCorner(5, 5, seg1, seg2, out), 0);

  ASSERT_EQ(ChamferCorner(100, 0, 10, seg1, seg2, out), 1);
  const FmtXY chamfer[4] = {{0, 0}, {90, 0}, {100, 10}, {100, 100}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], chamfer[i]) << i;
  EXPECT_EQ(ChamferCorner(100, 0, 100, seg1, seg2, out), 0);
  EXPECT_EQ(ChamferCorner(5, 5, 10, seg1, seg2, out), 0);

  // The fillet fills all five slots: far end, tangent point, arc centre (90, 10), tangent point,
  // far end. The middle entry is therefore not a point of the outline.
  ASSERT_EQ(FilletCorner(100, 0, 10, seg1, seg2, out), 1);
  const FmtXY fillet[5] = {{0, 0}, {90, 0}, {90, 10}, {100, 10}, {100, 100}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], fillet[i]) << i;
  EXPECT_EQ(FilletCorner(5, 5, 10, seg1, seg2, out), 0);
}

}  // namespace
