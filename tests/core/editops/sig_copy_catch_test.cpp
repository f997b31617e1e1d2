// Catches of the trace copy: pins, lines, the cycling line catch and the
// manual void's catch.
#include "core/editops/sig_copy_catch.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"
#include "core/nets/sig_string.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;

// Checks which pins and signal lines the trace copy's catches pick at a point, and that they give
// back the memory they take. Tests lay pins and lines on the board, catch at a chosen point and
// look at the returned selection, the net word or the snapped point. The Cycle helper repeats the
// cycling catch with one condition, so a test can read the order in which overlapping segments
// come up. A catch that finds nothing returns null, and the tests free or keep what the others
// return.
struct CopyCatch : CopyBoard {
  // Segments at (5000, 0) returned by n cycling catches, as (net, segment).
  std::vector<std::pair<int32_t, int32_t>> Cycle(int n, int32_t x = 5000, int32_t y = 0) {
    // One condition serves all n catches, as the alternation needs. A new call of Cycle makes a
    // new condition, and its sequence starts over with net 1.
    SelCondition* cond = Cond();
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int i = 0; i < n; ++i) {
      int32_t net = -1;
      SelectObj* sel = DDM_SigLineCopy_CatchLineLineSize(ctx, cond, x, y, 10, 10, &net);
      // A miss ends the loop early, so an empty result means that nothing was caught, and a short
      // one that the cycle ran dry.
      if (!sel) break;
      out.push_back({net, sel->grp[0]->data[0].pointIndex});
      EXPECT_EQ(NetOf(sel), net);
      DDM_SelectObjFree(ctx, sel);
    }
    return out;
  }
};

TEST_F(CopyCatch, APinSnapsThePointToItsCentreAndNoPinLeavesIt) {
  Pin(3, 1000, 1000);
  FmtXY p{1100, 950};
  // The point is 100 right of and 50 below the pin's centre. The catch moves p itself, so a caller
  // that needs the original point must keep a copy.
  SelectObj* sel = DDM_SigLineCopy_CatchPin(ctx, 1, &p);
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(p, (FmtXY{1000, 1000}));
  DDM_SelectObjFree(ctx, sel);
  FmtXY away{5000, 5000};
  EXPECT_EQ(DDM_SigLineCopy_CatchPin(ctx, 1, &away), nullptr);
  EXPECT_EQ(away, (FmtXY{5000, 5000}));
  // An offset of 250 in y still finds the pin and one of 400 does not, so the reach of the check
  // ends between the two.
  EXPECT_EQ(DDM_SigLineCopy_PinExistCheck(ctx, 2, 1000, 1250), 1);
  EXPECT_EQ(DDM_SigLineCopy_PinExistCheck(ctx, 2, 1000, 1400), 0);
  Pin(0, 8000, 0, 2);  // row 2 has a pad on level 2 only
  EXPECT_EQ(DDM_SigLineCopy_PinExistCheck(ctx, 1, 8000, 0), 0);
  EXPECT_EQ(DDM_SigLineCopy_PinExistCheck(ctx, 2, 8000, 0), 1);
}

TEST_F(CopyCatch, EveryCatchReleasesItsConditionOnEveryPath) {
  Pin(3, 1000, 1000);
  Line(1, 1, {0, 0}, {10000, 0});
  // The count is taken after the pin and the line exist, so what the board itself holds does not
  // matter. Any block more at the end would come from the catches.
  const long before = MemTestLiveBlocks();
  // The first point is on the pin and the second far from everything, which covers both the found
  // and the not found path.
  for (FmtXY p : {FmtXY{1000, 1000}, FmtXY{9000, 9000}}) {
    DDM_SelectObjFree(ctx, DDM_SigLineCopy_CatchPin(ctx, 0, &p));
    DDM_SigLineCopy_PinExistCheck(ctx, 0, p.x, p.y);
  }
  // Likewise y = 0 hits the line and y = 7000 misses it.
  for (int32_t y : {0, 7000}) {
    DDM_SelectObjFree(ctx, DDM_SigLineCopy_CatchLine(ctx, 5000, y, 10, 10));
    DDM_SelectObjFree(ctx, DDM_SigLineCopy_CatchLineLevel(ctx, 5000, y, 10, 10, 1, 2));
    int16_t level = 1;
    DDM_SelectObjFree(ctx, ManualVoid_DDM_SigLineCopy_CatchLineLevel(ctx, 5000, y, 10, 10, 1, &level, 2, 0));
  }
  EXPECT_EQ(MemTestLiveBlocks(), before);
}

TEST_F(CopyCatch, LineCatchesFindSignalLines) {
  Line(1, 1, {0, 0}, {10000, 0});
  SelectObj* sel = Keep(DDM_SigLineCopy_CatchLine(ctx, 5000, 5, 10, 10));
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(NetOf(sel), 1);
  // The net word of the level catch is the net left out.
  EXPECT_EQ(DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 1, 1), nullptr);
  EXPECT_NE(Keep(DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 1, 2)), nullptr);
  // Net 1 is not the one left out here, so the level alone refuses the line.
  EXPECT_EQ(DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 2, 2), nullptr);
}

TEST_F(CopyCatch, OverlappingSegmentsAlternateAndASingleOneReturnsEveryTime) {
  Line(1, 1, {0, 0}, {10000, 0});
  EXPECT_EQ(Cycle(3), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 0}, {1, 0}}));
  // The second segment of this string, index 1, lies on the line of net 1. The first ends at x =
  // 0, far from the catch at x = 5000, so the expected pairs name segment 1 for net 2.
  AddString(2, 2, 1, {{kSigPointFirst, -5000, 0}, {kSigPointLine, 0, 0}, {kSigPointLine, 10000, 0}});
  EXPECT_EQ(Cycle(4), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 1}, {1, 0}, {2, 1}}));
}

TEST_F(CopyCatch, HiddenLevelsAndBusyStringsAreNeverCaught) {
  Line(1, 1, {0, 0}, {10000, 0});
  Hide(1);
  EXPECT_TRUE(Cycle(1).empty());
  // Level 1 has to be visible again before the status checks, or they would find nothing because
  // of the level and prove nothing about the bits.
  tables2_test::Put<uint16_t>(Level(1), 16, 0);
  for (uint32_t bit : {kSigStsDeleted, kSigStsHidden, kSigStsInUse}) {
    StringOf(1)->status = bit;
    EXPECT_TRUE(Cycle(1).empty()) << bit;
  }
  // A status bit outside the three tested ones does not block the catch. This also shows that the
  // empty results above came from those bits.
  StringOf(1)->status = 0x8;
  EXPECT_EQ(Cycle(1).size(), 1u);
}

TEST_F(CopyCatch, TheCycleKeepsToTheConditionsLevelNumberAndNet) {
  Line(1, 1, {0, 0}, {10000, 0});
  Line(2, 2, {0, 0}, {10000, 0});
  // A 0 leaves that condition open. Level 2 picks net 2, a given net picks its own line on either
  // level, and number 7 matches neither line, so nothing is caught.
  for (auto [level, number, net, want] :
       {std::tuple{int16_t(2), 0, 0, 2}, {int16_t(0), 0, 1, 1}, {int16_t(0), 0, 2, 2}, {int16_t(0), 7, 0, -1}}) {
    SelCondition* cond = Cond(0, level, number, net);
    int32_t got = -1;
    SelectObj* sel = DDM_SigLineCatchCycle(ctx, cond, 5000, 0, 10, 10, &got);
    EXPECT_EQ(sel ? got : -1, want);
    DDM_SelectObjFree(ctx, sel);
  }
}

TEST_F(CopyCatch, TheManualVoidCatchSkipsTheFillsNetAndReportsTheCaughtLevel) {
  Line(1, 1, {0, 0}, {10000, 0});
  int16_t level = 0;
  EXPECT_EQ(ManualVoid_DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 1, &level, 1, 0), nullptr);
  // This line covers the one of net 1 exactly. The fill's own net must be passed over without
  // hiding the other line beneath the same point.
  Line(2, 1, {0, 0}, {10000, 0});
  SelectObj* sel = Keep(ManualVoid_DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 1, &level, 1, 0));
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(NetOf(sel), 2);
  // With the exact-level flag the in/out word decides the level, not the
  // level argument, and keeps the caught line's level.
  level = 2;
  EXPECT_EQ(ManualVoid_DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 1, &level, 1, 1), nullptr);
  level = 1;
  // The level argument is 2, where there is no line, but the word says 1 and the line there is
  // found.
  ASSERT_NE(Keep(ManualVoid_DDM_SigLineCopy_CatchLineLevel(ctx, 5000, 0, 10, 10, 2, &level, 1, 1)), nullptr);
  EXPECT_EQ(level, 1);
}

}  // namespace
