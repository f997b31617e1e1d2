#include "core/editops/fig_taper_catch.h"

#include <gtest/gtest.h>

#include "core/db/figures/fig_taper_ends.h"
#include "core/db/store/level_pages_internal.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Two lines on level 1 leaving a pad at the origin to the right (a) and to
// the left (b), each with a taper there (elements 11 and 12), and a line on
// level 2 with a taper at (0, 500000) (element 13). The two fans at the
// origin share their start points (0, ±25000).
struct FigTaperCatch : fig_taper_test::FigTaperDesign {
  At a{}, b{}, c{};
  void SetUp() override {
    FigTaperDesign::SetUp();
    a = AddLine(1, 0, 0, 500000, 0);
    b = AddLine(1, 0, 0, -500000, 0);
    c = AddLine(2, 0, 500000, 500000, 500000);
    ASSERT_NE(AddTaper(a, 1, {0, 0}, {500000, 0}, kFigTaperAtFirst, 11), nullptr);
    ASSERT_NE(AddTaper(b, 1, {0, 0}, {-500000, 0}, kFigTaperAtFirst, 12), nullptr);
    ASSERT_NE(AddTaper(c, 2, {0, 500000}, {500000, 500000}, kFigTaperAtFirst, 13), nullptr);
    TZMC_TestTakeReports();
  }
  FigTaperRec* T(At at) { return DDM_FigTaper_GetTaperData(ctx, Line(at), kFigTaperAtFirst); }
  bool Caught(At at) { return T(at) && (T(at)->status & kFigTaperCaught); }
};

TEST_F(FigTaperCatch, OverlappingTapersGiveTheFirstInLevelPageOrderEveryTime) {
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
    EXPECT_TRUE(Caught(a));
    EXPECT_FALSE(Caught(b));
  }
  auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  const TzmcReport& last = reports.back();
  EXPECT_EQ(last.operation, kTzmcUpdate);
  EXPECT_EQ(last.dataCode, kPageCodeFigTaper);
  EXPECT_EQ(last.elementNo, 11);
  EXPECT_EQ(last.payload.size(), size_t(kFigTaperBytes));
  EXPECT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 300000), 0);  // nothing there
  EXPECT_FALSE(Caught(a));
}

TEST_F(FigTaperCatch, HiddenLevelsAndTapersHeldElsewhereAreSkipped) {
  T(a)->status |= kFigTaperHeldByOther;
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
  EXPECT_TRUE(Caught(b));
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 525000), 1);  // level 2
  EXPECT_TRUE(Caught(c));
  Hide(2);
  EXPECT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 525000), 0);
  EXPECT_EQ(DDM_FigTaperCatchBox_Flag(ctx, 100, 100, -600000, -600000, 600000, 600000), 1);  // b only
}

TEST_F(FigTaperCatch, ClearingReportsEachUnmarkAndLeavesOtherMembersMarks) {
  T(a)->status |= kFigTaperCaught | kFigTaperHeldByOther;
  T(b)->status |= kFigTaperCaught;
  ASSERT_EQ(DDM_FigTaperFlagClear(ctx, kPageCodeFigTaper), 1);
  EXPECT_TRUE(Caught(a));
  EXPECT_FALSE(Caught(b));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].elementNo, 12);
}

TEST_F(FigTaperCatch, ABoxCountsEachTaperOnce) {
  EXPECT_EQ(DDM_FigTaperCatchBox_Flag(ctx, 100, 100, -600000, -600000, 600000, 600000), 3);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 3u);
  EXPECT_EQ(DDM_FigTaperCatchBox_Flag(ctx, 100, 100, 1000, 1000, 30000, 30000), 1);  // a's fan only
  EXPECT_TRUE(Caught(a));
}

TEST_F(FigTaperCatch, HoldConfirmAndCancelSetTheBitsAndLocks) {
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
  TZMC_TestTakeReports();
  struct Step {
    int highlight, select, repaint, before, marked;
    uint32_t bits;
    int op;
  };
  const Step steps[] = {{1, 0, 1, 0, 1, 0x4, kTzmcLock},     // hold
                        {0, 1, 1, 1, 1, 0x2, kTzmcUnlock},   // confirmed
                        {0, 0, 1, 1, 1, 0x0, kTzmcUnlock}};  // cancelled
  for (const Step& s : steps) {
    paintedStatus.clear();
    ASSERT_EQ(DDM_FigTaperCripDataInuse(ctx, view, s.highlight, s.select, s.repaint, s.before, s.marked), 1);
    EXPECT_EQ(T(a)->status & 6u, s.bits);
    EXPECT_EQ(T(b)->status & 6u, 0u);
    const auto reports = TZMC_TestTakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].operation, s.op);
    EXPECT_EQ(reports[0].elementNo, 11);
    EXPECT_TRUE(reports[0].payload.empty());
    // Repaint before: once in use, then once in the new state.
    ASSERT_EQ(paintedStatus.size(), s.before ? 2u : 1u);
    if (s.before) {
      EXPECT_NE(paintedStatus[0] & 0x2u, 0u);
    }
  }
}

TEST_F(FigTaperCatch, DeleteTakesTheMarkedAndEmptiesTheirPages) {
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
  const DAMPageNo gone = Line(a)->taperPage;
  LevelPage* lp = DDM_FindLevelPage(ctx, 1, false);
  const int32_t entries = lp->count;
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_FigTaperDelete(ctx, 0, 1), 1);
  EXPECT_EQ(Line(a)->taperPage, 0u);
  EXPECT_EQ(DAM_GetPage(dam(), gone), nullptr);
  lp = DDM_FindLevelPage(ctx, 1, false);
  EXPECT_EQ(lp->count, entries);
  for (int32_t i = 0; i < lp->count; ++i) EXPECT_NE(DDM_LevelPage_GetEntry(lp, i), gone);
  EXPECT_NE(T(b), nullptr);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  ASSERT_EQ(DDM_FigTaperDelete(ctx, 0, 0), 1);  // every taper
  EXPECT_EQ(Line(b)->taperPage, 0u);
  EXPECT_EQ(Line(c)->taperPage, 0u);
}

}  // namespace
