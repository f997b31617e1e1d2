/*
 * Pins down the integer point and box helpers that work in 32-bit coordinates: rounding, the
 * packed point, nearness, rectangles and containment. The y axis points up, so an LtrbRect has top
 * >= bottom for ordinary sizes. Many cases sit exactly on a limit, because the helpers differ in
 * whether a border counts and in whether halves are rounded or truncated.
 */
#include "core/base/geometry/coordinates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(Dtol, RoundsHalvesAwayFromZero) {
  struct Case {
    double v;
    int32_t want;
  } cases[] = {{0.5, 1},  {-0.5, -1}, {0.49999, 0}, {-1.5, -2}, {2.5, 3},
               {-2.5, -3}, {0.0, 0},  {-0.49999, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0}};
  // Values outside int32_t are held at its limits and NaN gives 0; a bare cast of either would be
  // undefined behaviour in C++.
  for (const Case& c : cases) EXPECT_EQ(dtol(c.v), c.want) << c.v;
}

TEST(Points, PackedLayoutKeepsXLowAndYHigh) {
  FmtXY p = MakeFmtXY(-2, 7);
  uint64_t word;
  static_assert(sizeof word == sizeof p);
  std::memcpy(&word, &p, sizeof word);
  EXPECT_EQ(static_cast<int32_t>(word & 0xFFFFFFFFu), -2);
  EXPECT_EQ(static_cast<int32_t>(word >> 32), 7);
}

TEST(Points, OffsetMoveAndSwap) {
  EXPECT_EQ(PointOffset(1, 2, 10, -20), (FmtXY{11, -18}));
  EXPECT_EQ(PointMove(1, 2, 10, -20), (FmtXY{11, -18}));
  FmtXY a{1, 2}, b{3, 4};
  EXPECT_EQ(SwapPoint(&a, &b), (FmtXY{3, 4}));
  EXPECT_EQ(b, (FmtXY{1, 2}));
}

TEST(Points, NearlyMeansCloserThanFiveUnits) {
  struct Case {
    int dx, dy, want;
  } cases[] = {{3, 4, 0}, {3, 3, 1}, {5, 0, 0}, {4, 0, 1}, {0, 0, 1}, {0, -5, 0}};
  // The limit is strict: (3, 4) has squared distance 25 and is not near, (3, 3) has 18 and is.
  for (const Case& c : cases) EXPECT_EQ(IsNearlyPoint(100, 100, 100 + c.dx, 100 + c.dy), c.want) << c.dx << "," << c.dy;
  EXPECT_EQ(IsNearlyPoint(INT_MIN, 0, INT_MAX, 0), 0);  // no overflow in the difference
  // The integer test answers as the squared distance in doubles did, at the
  // 5-unit limit in every direction and across the whole range.
  const int32_t far[] = {5, 6, 65536, 92682, 2147483647};
  auto in_doubles = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    double dx = double(x2) - x1, dy = double(y2) - y1;
    return dx * dx + dy * dy < 25.0 ? 1 : 0;
  };
  for (int32_t dx = -7; dx <= 7; ++dx)
    for (int32_t dy = -7; dy <= 7; ++dy)
      EXPECT_EQ(IsNearlyPoint(3, -4, 3 + dx, -4 + dy), in_doubles(3, -4, 3 + dx, -4 + dy)) << dx << "," << dy;
  for (int32_t f : far)
    for (int32_t g : {0, 1, 4, f}) {
      // Large distances guard against wrapped squares: 65536² is 2^32, which 32-bit arithmetic
      // would reduce to 0 and so report as near.
      EXPECT_EQ(IsNearlyPoint(0, 0, f, g), in_doubles(0, 0, f, g)) << f << "," << g;
      EXPECT_EQ(IsNearlyPoint(-f, 0, 0, -g), in_doubles(-f, 0, 0, -g)) << f << "," << g;
    }
  EXPECT_EQ(IsEqualPoint(1, 2, 1, 2), 1);
  EXPECT_EQ(IsEqualPoint(1, 2, 2, 1), 0);
}

TEST(Rects, FromCentreTruncatesHalves) {
  LtrbRect r;
  // Width 5 and height 7 give halves of 2 and 3, so the box is 4 by 6, one less than asked each
  // way.
  DDM_MakeRectFromCenter(&r, 10, 20, 5, 7);
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 23);
  EXPECT_EQ(r.right, 12);
  EXPECT_EQ(r.bottom, 17);
  DDM_MakeRectFromCenter(&r, 0, 0, -5, -5);  // negative halves truncate toward zero
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, -2);
}

TEST(Rects, GrowToTakeInPointsAndRects) {
  LtrbRect r;
  // The first four numbers are left, top, right and bottom, the last two the point to take in; r
  // needs no value beforehand. AreaMinMaxPointMarge below instead grows the box it is given.
  UpdateRect_pnt(&r, 0, 10, 10, 0, 15, -3);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right, 15);
  EXPECT_EQ(r.bottom, -3);
  MinMaxRect m{0, 0, 10, 10};
  AreaMinMaxPointMarge(&m, -5, 2, 8, 20);
  EXPECT_EQ(m.minx, -5);
  EXPECT_EQ(m.miny, 0);
  EXPECT_EQ(m.maxx, 10);
  EXPECT_EQ(m.maxy, 20);
  FmtXY box[4];
  // The corners go round the box, with the second sharing the first point's y, so consecutive
  // entries are its sides.
  OppositeAnglePnt2BoxPnt(1, 2, 3, 4, box);
  EXPECT_EQ(box[0], (FmtXY{1, 2}));
  EXPECT_EQ(box[1], (FmtXY{3, 2}));
  EXPECT_EQ(box[2], (FmtXY{3, 4}));
  EXPECT_EQ(box[3], (FmtXY{1, 4}));
  FmtXY lo, hi;
  Lin_MinMaxPointGet(5, -1, 2, 8, &lo, &hi);
  EXPECT_EQ(lo, (FmtXY{2, -1}));
  EXPECT_EQ(hi, (FmtXY{5, 8}));
  // Each extent is halved with truncation: 11 widens x by 5 and 4 widens y by 2, turning (2, -1)
  // into (-3, -3).
  Lin_MinMaxPointGetWidth(5, -1, 2, 8, 11, 4, &lo, &hi);
  EXPECT_EQ(lo, (FmtXY{-3, -3}));
  EXPECT_EQ(hi, (FmtXY{10, 10}));
}

TEST(Rects, SeparationOfTouchingBoxesDiffersBetweenTheTwoTests) {
  struct Case {
    LtrbRect a, b;
    int separate, separate2;
  } cases[] = {
      {{0, 10, 10, 0}, {10, 10, 20, 0}, 1, 0},   // shared edge
      {{0, 10, 10, 0}, {0, 20, 10, 10}, 1, 0},   // shared edge in y
      {{0, 10, 10, 0}, {5, 15, 15, 5}, 0, 0},    // overlapping
      {{0, 10, 10, 0}, {11, 10, 20, 0}, 1, 1},   // apart
      {{0, 10, 10, 0}, {10, 20, 20, 10}, 1, 0},  // shared corner
  };
  for (const Case& c : cases) {
    // IsSeparateRect already calls boxes separate when they share an edge or corner;
    // IsSeparateRect2 needs a real gap between them. Exchanging the two changes the answer for
    // touching shapes.
    EXPECT_EQ(IsSeparateRect(c.a, c.b), c.separate);
    EXPECT_EQ(IsSeparateRect2(c.a, c.b), c.separate2);
  }
}

TEST(Containment, BoxCircleAndPointLists) {
  // The sizes are full widths: 11 halves to 5, so 5 is still inside, border included, and 6 is
  // not.
  EXPECT_EQ(PointInRectCheck(0, 0, 11, 11, 5, -5), 1);
  EXPECT_EQ(PointInRectCheck(0, 0, 11, 11, 6, 0), 0);
  EXPECT_EQ(PointInCircleCheck(0, 0, 200, 70, 70), 1);   // 98.99 rounds to 99
  EXPECT_EQ(PointInCircleCheck(0, 0, 200, 71, 71), 1);   // 100.4 rounds to 100
  EXPECT_EQ(PointInCircleCheck(0, 0, 200, 72, 72), 0);   // in the square, outside by distance
  EXPECT_EQ(PointInCircleCheck(0, 0, 201, 100, 0), 1);   // radius 100 truncated
  EXPECT_EQ(PointInCircleCheck(0, 0, 200, 101, 0), 0);
  const FmtXY pts[] = {{50, 50}, {5, 5}};
  // One point inside is enough for a 1, and an empty list gives 0.
  EXPECT_EQ(FigPointInBox(10, 10, 0, 0, pts, 2), 1);     // corners in any order, second point inside
  EXPECT_EQ(FigPointInBox(0, 0, 10, 10, pts, 1), 0);
  EXPECT_EQ(FigPointInBox(0, 0, 5, 5, pts + 1, 1), 1);   // border included
  EXPECT_EQ(FigPointInBox(0, 0, 10, 10, pts, 0), 0);
}

}  // namespace
