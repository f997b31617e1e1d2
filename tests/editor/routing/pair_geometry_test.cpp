// The pair-routing geometry: the first trace points beside a guide point,
// the points of each following guide point through straight runs and turns,
// the corners moved so that the traces stay parallel, and the two rubber
// bands. Coordinates are compared exactly (1 mm = 100000).
#include "editor/routing/pair_geometry.h"

#include <gtest/gtest.h>

#include <array>

#include "core/base/rubber/rubber_steps.h"

namespace {

constexpr int32_t kMm = 100000;

// Points compared as pairs (gtest prints them).
using XY = std::array<int32_t, 2>;
XY V(FmtXY p) { return {p.x, p.y}; }

TEST(PairGeometry, FirstPoints) {
  struct Case {
    const char* what;
    FmtXY s1, s2, p;
    FmtXY a, b;
    int32_t sa, sb;
    int code;
  };
  const Case cases[] = {
      // The guide starts vertically: each trace beside the click, on its
      // own start point's side.
      {"starts 2 mm apart, click 5 mm above", {-kMm, 0}, {kMm, 0}, {0, 5 * kMm}, {-kMm, 5 * kMm}, {kMm, 5 * kMm},
       180000, 0, 4},
      {"the same with the starts swapped", {kMm, 0}, {-kMm, 0}, {0, 5 * kMm}, {kMm, 5 * kMm}, {-kMm, 5 * kMm}, 0,
       180000, 4},
      // Horizontally: straight above and below the click.
      {"guide starting to the right", {0, kMm}, {0, -kMm}, {5 * kMm, 0}, {5 * kMm, kMm}, {5 * kMm, -kMm}, 90000,
       270000, 0},
      // Any other direction: perpendicular to the line from the start
      // through its provisional point.
      {"diagonal guide", {-kMm, 0}, {kMm, 0}, {3 * kMm, 3 * kMm}, {229289, 370711}, {370711, 229289}, 135000, 315000,
       2},
      // No offset: both traces on the guide point (the command refuses it).
      {"zero offset", {-kMm, 0}, {kMm, 0}, {0, 5 * kMm}, {0, 5 * kMm}, {0, 5 * kMm}, 180000, 0, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const int32_t d = V(k.a) == V(k.b) ? 0 : kMm;
    FmtXY a{}, b{};
    int32_t sa = -1, sb = -1;
    int code = -1;
    EXPECT_EQ(SigPairFirstPoints(k.s1, k.s2, k.p, d, &a, &b, &sa, &sb, &code), 1);
    EXPECT_EQ(V(a), V(k.a));
    EXPECT_EQ(V(b), V(k.b));
    EXPECT_EQ(sa, k.sa);
    EXPECT_EQ(sb, k.sb);
    EXPECT_EQ(code, k.code);
  }
}

TEST(PairGeometry, NextPointsKeepEachTraceOnItsSide) {
  struct Case {
    const char* what;
    FmtXY q, p;
    int32_t prevA, prevB;
    int prevCode;
    FmtXY a, b;
    int32_t sa, sb;
  };
  const Case cases[] = {
      {"straight on north keeps both sides", {0, 0}, {0, 10 * kMm}, 0, 180000, 4, {kMm, 10 * kMm}, {-kMm, 10 * kMm},
       0, 180000},
      // Travel north, first line east, second west; turn east: the first
      // (right of travel) ends below, the second above.
      {"right-angle turn east", {0, 5 * kMm}, {10 * kMm, 5 * kMm}, 0, 180000, 4, {10 * kMm, 4 * kMm},
       {10 * kMm, 6 * kMm}, 270000, 90000},
      // 89.6 degrees counts as 90: exactly beside the point.
      {"89.6 degrees is a right angle", {0, 0}, {6981, 10 * kMm}, 90000, 270000, 0, {6981 - kMm, 10 * kMm},
       {6981 + kMm, 10 * kMm}, 180000, 0},
      // 89.4 does not: perpendicular to the real direction.
      {"89.4 degrees is none", {0, 0}, {10472, 10 * kMm}, 90000, 270000, 0, {-89523, 1001047}, {110467, 998953},
       179000, 359000},
      // A stored 360000 is 0: travel south, first line east, turn east.
      {"360000 reads as 0", {0, 0}, {10 * kMm, 0}, 360000, 180000, 12, {10 * kMm, kMm}, {10 * kMm, -kMm}, 90000,
       270000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int32_t sa[2] = {k.prevA, -1}, sb[2] = {k.prevB, -1};
    FmtXY a{}, b{};
    EXPECT_EQ(SigPairNextPoints(k.p, k.q, kMm, &a, &b, sa, sb, 1, k.prevCode), 1);
    EXPECT_EQ(V(a), V(k.a));
    EXPECT_EQ(V(b), V(k.b));
    // 360000 is stored as it comes (359.9999 rounds to it) and reads as 0.
    EXPECT_EQ(sa[1] % 360000, k.sa);
    EXPECT_EQ(sb[1] % 360000, k.sb);
    EXPECT_NE(sa[0], 360000);
  }
}

TEST(PairGeometry, CornersMoveOntoTheParallelsAndParallelOnesStay) {
  // North then east: the corners where the parallels cross.
  const FmtXY g[] = {{0, 0}, {0, 5 * kMm}, {5 * kMm, 5 * kMm}};
  const FmtXY a[] = {{kMm, 0}, {kMm, 5 * kMm}, {5 * kMm, 4 * kMm}};
  const FmtXY b[] = {{-kMm, 0}, {-kMm, 5 * kMm}, {5 * kMm, 6 * kMm}};
  FmtXY ca{}, cb{};
  EXPECT_EQ(SigPairCornerPoints(2, &ca, &cb, g, a, b), 1);
  EXPECT_EQ(V(ca), (XY{kMm, 4 * kMm}));
  EXPECT_EQ(V(cb), (XY{-kMm, 6 * kMm}));
  // Straight on: the corner stays where it was, whatever it is.
  const FmtXY gs[] = {{0, 0}, {0, 5 * kMm}, {0, 10 * kMm}};
  const FmtXY as[] = {{kMm, 0}, {123, 456}, {kMm, 10 * kMm}};
  const FmtXY bs[] = {{-kMm, 0}, {-789, 12}, {-kMm, 10 * kMm}};
  EXPECT_EQ(SigPairCornerPoints(2, &ca, &cb, gs, as, bs), 1);
  EXPECT_EQ(V(ca), (XY{123, 456}));
  EXPECT_EQ(V(cb), (XY{-789, 12}));
}

TEST(PairGeometry, FirstCornersKeepTheDirectionFromTheStarts) {
  const FmtXY s1{-kMm, 0}, s2{kMm, 0};
  // North to (0, 5 mm), then east: the first line (left) meets y = 6 mm.
  const FmtXY g[] = {{0, 5 * kMm}, {5 * kMm, 5 * kMm}};
  const FmtXY a[] = {{-kMm, 5 * kMm}, {5 * kMm, 6 * kMm}};
  const FmtXY b[] = {{kMm, 5 * kMm}, {5 * kMm, 4 * kMm}};
  FmtXY ca{}, cb{};
  EXPECT_EQ(SigPairFirstCornerPoints(1, &ca, &cb, g, a, b, s1, s2), 1);
  EXPECT_EQ(V(ca), (XY{-kMm, 6 * kMm}));
  EXPECT_EQ(V(cb), (XY{kMm, 4 * kMm}));
  // Straight on north: the start lines run parallel, the points stay.
  const FmtXY gs[] = {{0, 5 * kMm}, {0, 10 * kMm}};
  const FmtXY as[] = {{-kMm, 5 * kMm}, {-kMm, 10 * kMm}};
  const FmtXY bs[] = {{kMm, 5 * kMm}, {kMm, 10 * kMm}};
  EXPECT_EQ(SigPairFirstCornerPoints(1, &ca, &cb, gs, as, bs, s1, s2), 1);
  EXPECT_EQ(V(ca), V(as[0]));
  EXPECT_EQ(V(cb), V(bs[0]));
}

TEST(PairGeometry, CrossingsWithAxisLines) {
  EXPECT_EQ(V(SigCrossHorzLine({0, 0}, {100, 200}, {7, 50})), (XY{25, 50}));
  EXPECT_EQ(V(SigCrossVertLine({0, 0}, {100, 200}, {30, 7})), (XY{30, 60}));
  // A horizontal line never meets another horizontal one.
  EXPECT_EQ(V(SigCrossHorzLine({0, 10}, {100, 10}, {7, 50})), (XY{0, 0}));
}

TEST(PairGeometry, RubberBands) {
  // Thin: no half width whatever the clearance; wide without a line table:
  // the clearance alone.
  RubberList* thin = SigPairRubberLine(nullptr, nullptr, 0, 0.25, {kMm, 2 * kMm});
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(thin->halfWidth, 0);
  ASSERT_EQ(thin->stepCount, 2);
  const RubberStep* t = RubberListSteps(thin);
  EXPECT_EQ(t[0].kind, RUBBER_REL_LINE);
  EXPECT_EQ(t[1].kind, RUBBER_LINE);
  EXPECT_EQ(t[1].x, kMm);
  EXPECT_EQ(t[1].y, 2 * kMm);
  // The band passed in is freed by the next one.
  RubberList* wide = SigPairRubber(nullptr, thin, 1, 0.25, {1, 2}, {3, 4}, {5, 6}, {7, 8});
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->halfWidth, 25000);
  EXPECT_EQ(wide->colour, 0xFFFFFFu);
  ASSERT_EQ(wide->stepCount, 8);
  const RubberStep* w = RubberListSteps(wide);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w[2 * i].kind, RUBBER_REL_MOVE);
    EXPECT_EQ(w[2 * i].x, 0);
    EXPECT_EQ(w[2 * i + 1].kind, RUBBER_LINE);
    EXPECT_EQ(w[2 * i + 1].x, 2 * i + 1);
    EXPECT_EQ(w[2 * i + 1].y, 2 * i + 2);
  }
  RubberListFree(nullptr, wide, "test");
}

}  // namespace
