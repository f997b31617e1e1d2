/*
 * Checks how ArcToPiece cuts an arc into chord points: how many it returns for each radius class,
 * where they lie, and what comes back when the arc is too short to split, has no radius, or memory
 * runs out. Successful results go into a Pieces, which frees the buffer even when an ASSERT leaves
 * the test early. Kind 306 runs counterclockwise and 305 clockwise.
 */
#include "core/base/geometry/arc_chords.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"
#include "tests/support/test_env.h"

namespace {

struct Pieces {
  FmtXY* pts = nullptr;
  int count = -1;
  ~Pieces() { MemFree(nullptr, pts, "test"); }
};

FmtXY OnCircle(int32_t r, double degrees) {
  double t = degrees * kGeoDegToRad;
  return FmtXY{dtol(r * std::cos(t)), dtol(r * std::sin(t))};
}

TEST(ArcToPiece, CountsFollowTheRadiusClass) {
  struct Case {
    int kind;
    int32_t r;
    bool full;  // start == end, else a counterclockwise quarter from (r, 0) to (0, r)
    int count;
  } cases[] = {
      {306, 100000, false, 16},    // trunc(2π·0.25·10) = 15 chords
      {306, 300000, false, 16},    // k = 10 up to 300000
      {306, 300001, false, 48},    // k = 30
      {306, 1000001, false, 142},  // k = 90
      {306, 60000001, false, 472}, // k = 300
      {306, 100000, true, 63},     {306, 300001, true, 189},
      {306, 1000001, true, 566},   {306, 60000001, true, 1885},
      {305, 100000, false, 48},    // clockwise: three quarters
      {306, 7, false, 16},         // a radius below the divisor still splits
  };
  for (const Case& c : cases) {
    Pieces p;
    int32_t ex = c.full ? c.r : 0, ey = c.full ? 0 : c.r;
    // The expected count is trunc(2π · share of the turn · k) + 1: a full circle with k = 10 gives
    // trunc(62.8) + 1 = 63, and the 270 degrees of kind 305 give trunc(47.1) + 1 = 48.
    p.pts = ArcToPiece(c.kind, 0, 0, c.r, 0, ex, ey, c.r, 0, &p.count);
    ASSERT_NE(p.pts, nullptr);
    EXPECT_EQ(p.count, c.count) << c.kind << " r " << c.r << (c.full ? " full" : "");
    EXPECT_EQ(MemSize(p.pts), sizeof(FmtXY) * size_t(p.count));
  }
}

TEST(ArcToPiece, PointsAtEqualStepsWithoutTheEnd) {
  Pieces p;
  p.pts = ArcToPiece(306, 0, 0, 100000, 0, 0, 100000, 100000, 0, &p.count);
  ASSERT_EQ(p.count, 16);
  EXPECT_EQ(p.pts[0], (FmtXY{100000, 0}));
  // The sweep is divided by the count, 90 / 16 = 5.625 degrees, so the last point stands at 84.375
  // degrees, one step before the end.
  for (int i = 1; i < 16; ++i) EXPECT_EQ(p.pts[i], OnCircle(100000, 5.625 * i)) << i;

  Pieces cw;
  cw.pts = ArcToPiece(305, 1000, 2000, 101000, 2000, 1000, 102000, 100000, 0, &cw.count);
  ASSERT_EQ(cw.count, 48);
  FmtXY first = OnCircle(100000, -270.0 / 48);
  EXPECT_EQ(cw.pts[1], (FmtXY{first.x + 1000, first.y + 2000}));
}

TEST(ArcToPiece, ShortArcsAndNoRadiusGiveStartAndEnd) {
  struct Case {
    int32_t r, ex, ey;
  } cases[] = {
      {100000, 99996, 873},  // half a degree: no whole chord
      {0, 0, 0},             // no radius: no division by zero
      {-5, 3, 4},
  };
  for (const Case& c : cases) {
    Pieces p;
    // The start's x is at least 1 so that with radius 0 it stays apart from the end at (0, 0);
    // equal ends would mean a full circle.
    p.pts = ArcToPiece(306, 0, 0, std::max(c.r, 1), 0, c.ex, c.ey, c.r, 0, &p.count);
    ASSERT_EQ(p.count, 2) << c.r;
    EXPECT_EQ(p.pts[0], (FmtXY{std::max(c.r, 1), 0}));
    EXPECT_EQ(p.pts[1], (FmtXY{c.ex, c.ey}));
  }
}

TEST(ArcToPiece, OutOfMemoryGivesNullAndNoCount) {
  tolva::test::MsgBoxScript::Expect("メモリ(Heap)の確保に失敗しました．");
  MemTestFailAfter(0);
  int count = -1;
  FmtXY* pts = ArcToPiece(306, 0, 0, 100000, 0, 0, 100000, 100000, 0, &count);
  // Lifts the forced failure before the checks, so that it cannot reach later allocations.
  MemTestFailAfter(-1);
  EXPECT_EQ(pts, nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
