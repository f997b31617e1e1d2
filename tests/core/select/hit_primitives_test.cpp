/*
 * Checks the geometric tests beneath the picks: points against string segments, fillet pieces,
 * arcs, rats lines and boxes. The line tests answer 1 near the first end, 2 near the second, 3 in
 * between and 0 for a miss. The string tests also take a segment index that is both the place to
 * start and the place of the hit, so it has to be set again before each new search. Most cases sit
 * in pairs just inside and just outside a limit.
 */
#include "core/select/hit_primitives.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// A string (0,0)-(1000,0)-(2000,0) of line row 1 (width 200).
struct HitPrimitives : select_test::SelectDesign {
  tolva::test::StringBuf s{3};
  void SetUp() override {
    SelectDesign::SetUp();
    SetWidth(1, 200);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 1000, 0).Add(kSigPointLine, 2000, 0);
    s.head()->lineNo = 1;
  }
  int Catch(FmtXY p, int32_t rx, int32_t* segment) { return DDM_SigStringLineCatch(ctx, p, rx, rx, s.data(), segment, 3); }
};

TEST_F(HitPrimitives, StringSegmentsWidenTheToleranceByHalfTheWidth) {
  struct Case {
    const char* what;
    FmtXY p;
    int32_t rx;
    uint16_t mark0;  // marks of point 0
    int want;
    int32_t segment;
  } cases[] = {
      {"exactly rx + w/2 from the start", {-150, 0}, 50, 0, 1, 0},
      {"one unit farther", {-151, 0}, 50, 0, 0, 2},
      {"rx 0 on width 200, 100 beside the line", {500, 100}, 0, 0, 3, 0},
      {"101 beside the line", {500, 101}, 0, 0, 0, 2},
      {"at the joint: the first segment's end", {1000, 10}, 0, 0, 2, 0},
      {"a marked first segment is passed over", {1000, 10}, 0, kSigPtMarkHidden, 1, 1},
      {"beyond the end within the tolerance", {2140, 0}, 40, 0, 2, 1},
      {"beyond the end out of it", {2141, 0}, 40, 0, 0, 2},
  };
  for (const Case& c : cases) {
    // Set for each case, so the hidden mark of one case does not carry over to the next.
    s.pt(0)->marks = c.mark0;
    int32_t segment = 0;
    EXPECT_EQ(Catch(c.p, c.rx, &segment), c.want) << c.what;
    EXPECT_EQ(segment, c.segment) << c.what;
  }
}

TEST_F(HitPrimitives, ASegmentIndexAtTheLimitStaysAndTestsNothing) {
  // Index 2 is the last of three points and starts no segment, so even a pick exactly on that
  // point finds nothing.
  int32_t segment = 2;
  EXPECT_EQ(Catch({2000, 0}, 10, &segment), 0);
  EXPECT_EQ(segment, 2);
}

TEST_F(HitPrimitives, FilletPiecesRunFromTheOutgoingTangentPoint) {
  tolva::test::StringBuf f(3);
  f.Add(kSigPointFirst, 0, 0).Add(kSigPointFillet, 100000, 0, 20000).Add(kSigPointLine, 100000, 100000);
  int32_t segment = 0;
  // On the incoming straight piece (which ends at the incoming tangent point).
  EXPECT_EQ(DDM_SigStringLineArcCatch(ctx, {50000, 0}, 10, 10, f.data(), &segment, 3), 3);
  EXPECT_EQ(segment, 0);
  // The sharp corner itself lies on no piece.
  segment = 0;
  // With radius 20000 the straight pieces stop at (80000, 0) and (100000, 20000), both far beyond
  // the catch size of 10 from the corner.
  EXPECT_EQ(DDM_SigStringLineArcCatch(ctx, {100000, 0}, 10, 10, f.data(), &segment, 3), 0);
  // On the outgoing piece.
  segment = 0;
  EXPECT_EQ(DDM_SigStringLineArcCatch(ctx, {100000, 60000}, 10, 10, f.data(), &segment, 3), 3);
  EXPECT_EQ(segment, 1);
}

TEST_F(HitPrimitives, ArcsRunCounterclockwiseAndEqualAnglesMakeACircle) {
  const int32_t t = 5;
  const FmtXY c{0, 0}, east{100, 0}, north{0, 100};
  EXPECT_EQ(DDM_CatchPointOnArc(&t, {71, 71}, east, north, c, 100), 1);
  // This point is on the circle but outside the quarter that runs from east to north, so the angle
  // alone rejects it.
  EXPECT_EQ(DDM_CatchPointOnArc(&t, {0, -100}, east, north, c, 100), 0);
  EXPECT_EQ(DDM_CatchPointOnArc(&t, {0, -100}, east, east, c, 100), 1);  // full circle
  EXPECT_EQ(DDM_CatchPointOnArc(&t, {0, -106}, east, east, c, 100), 0);
  // 95 is exactly 5 inside the radius and still counts, while 106 is 6 outside and does not.
  EXPECT_EQ(DDM_CatchPointOnArc(&t, {0, -95}, east, east, c, 100), 1);
}

TEST_F(HitPrimitives, RatsLinesCompareBoxesBeforeWidening) {
  // Width 1000 allows a distance of 600, but the box grows by only 200. So y 150 passes both
  // checks, while y 350 fails on the box alone.
  SetWidth(2, 1000);
  Rats r{};
  DDM_MakeFmtRats(ctx, 1, 2, 0, 0, 10000, 0, 0, 0, &r);
  struct Case {
    FmtXY p;
    int want;
  } cases[] = {
      {{-50, 0}, 1}, {{10050, 0}, 2}, {{5000, 150}, 3},
      {{5000, 350}, 0},  // within rx + w/2 = 600, outside the box grown by 2 rx
  };
  for (const Case& c : cases) EXPECT_EQ(DDM_RatsLineCatch(ctx, c.p, 100, 100, &r), c.want) << c.p.x << "," << c.p.y;
}

TEST(HitBoxes, GrownBoxesIncludeTheirBounds) {
  const MinMaxRect box{0, 0, 10, 10};
  EXPECT_EQ(DDM_CatchPointInBox(5, &box, {12, 12}), 1);  // grown by 5/2 = 2
  EXPECT_EQ(DDM_CatchPointInBox(5, &box, {13, 0}), 0);
  // With 3 added on each side, 16 - 3 and 10 + 3 meet at 13; at 17 the edges are 14 and 13,
  // leaving a gap.
  EXPECT_EQ(DDM_CatchBoxOverlapSegment(3, 3, {16, 0}, {0, 0}, {10, 0}), 1);  // touching boxes overlap
  EXPECT_EQ(DDM_CatchBoxOverlapSegment(3, 3, {17, 0}, {0, 0}, {10, 0}), 0);
  const int32_t t = 10;
  EXPECT_EQ(DDM_CatchPointOnSegment(&t, {5, 10}, {0, 0}, {10, 0}), 1);
  EXPECT_EQ(DDM_CatchPointOnSegment(&t, {5, 11}, {0, 0}, {10, 0}), 0);
  const int32_t big = INT32_MAX;
  // The x distance here is 4294967295, which does not fit 32 bits; a wrapped difference would be 1
  // or -1 and look like a hit.
  EXPECT_EQ(DDM_CatchPointOnSegment(&big, {INT32_MIN, 0}, {INT32_MAX, 0}, {INT32_MAX, 0}), 0);
}

}  // namespace
