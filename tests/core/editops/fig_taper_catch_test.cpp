/*
 * Tests catching tapers by point and by box, and what is then done with the caught ones:
 * unmarking, holding, confirming, cancelling and deleting. The state they share is the caught bit
 * in each taper's status: a catch sets it and the later calls pick their tapers by it, so the hold
 * and delete tests catch first. Taking the queued reports also empties the queue, which is how a
 * test narrows its checks to one call. The last two tests compare the catch with the taper
 * outlines, point by point.
 */
#include "core/editops/fig_taper_catch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/store/level_pages_internal.h"
#include "core/select/hit_primitives.h"
#include "core/db/figures/figure_hit.h"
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
  // Looked up afresh through the line on each call, so a test holds no record pointer across an
  // edit. The answer is null once the taper is gone, which Caught counts as not caught.
  FigTaperRec* T(At at) { return DDM_FigTaper_GetTaperData(ctx, Line(at), kFigTaperAtFirst); }
  bool Caught(At at) { return T(at) && (T(at)->status & kFigTaperCaught); }
};

TEST_F(FigTaperCatch, OverlappingTapersGiveTheFirstInLevelPageOrderEveryTime) {
  // (0, 25000) is a start point of both fans, so the result hangs on the search order alone. The
  // repeats show that a mark left on a does not make the next catch move on to b.
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
    EXPECT_TRUE(Caught(a));
    EXPECT_FALSE(Caught(b));
  }
  auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  // Three rounds may leave more than one report each, so only the newest is examined. It carries
  // the whole taper record, not just the changed status.
  const TzmcReport& last = reports.back();
  EXPECT_EQ(last.operation, kTzmcUpdate);
  EXPECT_EQ(last.dataCode, kPageCodeFigTaper);
  EXPECT_EQ(last.elementNo, 11);
  EXPECT_EQ(last.payload.size(), size_t(kFigTaperBytes));
  // A miss also takes off the mark of the catch before it. The point lies between the fans at the
  // origin and the pad of c, which starts near y = 475000.
  EXPECT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 300000), 0);  // nothing there
  EXPECT_FALSE(Caught(a));
}

TEST_F(FigTaperCatch, HiddenLevelsAndTapersHeldElsewhereAreSkipped) {
  // With a held elsewhere, the same point falls through to b, the next taper there.
  T(a)->status |= kFigTaperHeldByOther;
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
  EXPECT_TRUE(Caught(b));
  // 525000 is the pad centre of c at 500000 plus the 25000 to its fan's start point.
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 525000), 1);  // level 2
  EXPECT_TRUE(Caught(c));
  // Hiding the level leaves c stored but puts it out of reach of both the point and the box catch.
  Hide(2);
  EXPECT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 525000), 0);
  EXPECT_EQ(DDM_FigTaperCatchBox_Flag(ctx, 100, 100, -600000, -600000, 600000, 600000), 1);  // b only
}

TEST_F(FigTaperCatch, ClearingReportsEachUnmarkAndLeavesOtherMembersMarks) {
  // a is both caught and held by another member, so the clear must leave its mark; b has the
  // caught bit alone and loses it.
  T(a)->status |= kFigTaperCaught | kFigTaperHeldByOther;
  T(b)->status |= kFigTaperCaught;
  ASSERT_EQ(DDM_FigTaperFlagClear(ctx, kPageCodeFigTaper), 1);
  EXPECT_TRUE(Caught(a));
  EXPECT_FALSE(Caught(b));
  const auto reports = TZMC_TestTakeReports();
  // The single report belongs to b: a taper that keeps its mark is not reported.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].elementNo, 12);
}

TEST_F(FigTaperCatch, ABoxCountsEachTaperOnce) {
  // The box covers all the outline pieces of each fan, yet the answer counts tapers and not
  // pieces.
  EXPECT_EQ(DDM_FigTaperCatchBox_Flag(ctx, 100, 100, -600000, -600000, 600000, 600000), 3);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 3u);
  // Touching is enough: a's fan starts at x = 0, outside this box, and only runs through it.
  EXPECT_EQ(DDM_FigTaperCatchBox_Flag(ctx, 100, 100, 1000, 1000, 30000, 30000), 1);  // a's fan only
  EXPECT_TRUE(Caught(a));
}

TEST_F(FigTaperCatch, HoldConfirmAndCancelSetTheBitsAndLocks) {
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
  TZMC_TestTakeReports();
  // The first five fields go to the call in this order; bits and op are what it must leave behind
  // and report.
  struct Step {
    int highlight, select, repaint, before, marked;
    uint32_t bits;
    int op;
  };
  // The steps build on each other. Hold sets 0x4, confirm replaces it with 0x2, and cancel clears
  // both. The taper is picked by its mark in each step, so the mark has to outlive hold and
  // confirm.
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
    // A lock or unlock names the element only; the record itself is not sent.
    EXPECT_TRUE(reports[0].payload.empty());
    // Repaint before: once in use, then once in the new state.
    ASSERT_EQ(paintedStatus.size(), s.before ? 2u : 1u);
    // In the confirm step the stored status goes in with 0x4 alone, yet the first paint already
    // shows 0x2.
    if (s.before) {
      EXPECT_NE(paintedStatus[0] & 0x2u, 0u);
    }
  }
}

TEST_F(FigTaperCatch, DeleteTakesTheMarkedAndEmptiesTheirPages) {
  ASSERT_EQ(DDM_FigTaperCatch_Flag(ctx, 100, 100, 0, 25000), 1);
  // Noted now because the delete sets the line's page number to 0.
  const DAMPageNo gone = Line(a)->taperPage;
  LevelPage* lp = DDM_FindLevelPage(ctx, 1, false);
  // The level page keeps its entry count through the delete. The loop below shows that the slot no
  // longer names the old page, so entries are not closed up.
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
  // With the last argument 0 the marks do not matter: b and c go too, although neither was caught.
  ASSERT_EQ(DDM_FigTaperDelete(ctx, 0, 0), 1);  // every taper
  EXPECT_EQ(Line(b)->taperPage, 0u);
  EXPECT_EQ(Line(c)->taperPage, 0u);
}

}  // namespace

namespace {

// The catch's quick extent test may pass over only tapers it could not hit:
// every point of every outline line of tapers of many shapes is caught.
struct FigTaperCatchExtent : fig_taper_test::FigTaperDesign {};

TEST_F(FigTaperCatchExtent, EveryOutlinePointIsCaught) {
  struct Shape {
    FmtXY pad, far;
    int32_t halfPad, length, wholeLine;
  };
  const Shape shapes[] = {
      {{0, 0}, {500000, 0}, 30000, 0, 0},        {{0, 0}, {-300000, 400000}, 80000, 0, 0},
      {{0, 0}, {0, -200000}, 30000, 150000, 0},  {{0, 0}, {100000, 100000}, 45000, 0, 1},
      {{7, 3}, {70000, -90000}, 60000, 0, 1},
  };
  for (const Shape& s : shapes) {
    const At at = AddLine(1, s.pad.x, s.pad.y, s.far.x, s.far.y);
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 1, s.wholeLine, s.length, kFigTaperStraight, s.far.x, s.far.y, s.pad.x, s.pad.y, 0,
                        0, 0, 5000, s.pad.x, s.pad.y, s.halfPad, kFigTaperAtFirst, &t);
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &Line(at)->taperPage), nullptr);
    DDMLHead* outline = DDM_FigTaper2ddml(ctx, &t, nullptr);
    ASSERT_NE(outline, nullptr);
    for (int32_t i = 0; i < DDM_GetDDMLDataNum(outline); ++i) {
      const QNFigRec& e = DDML_Records(outline)[i].fig;
      // Five points per element, from k = 0 to 4. Dividing before multiplying can stop up to 3
      // units short of the end: a difference of 10003 gives 2500 * 4 = 10000. The catch size of 10
      // absorbs that.
      for (int k = 0; k <= 4; ++k) {
        const int32_t x = e.u.ends.x1 + (e.u.ends.x2 - e.u.ends.x1) / 4 * k;
        const int32_t y = e.u.ends.y1 + (e.u.ends.y2 - e.u.ends.y1) / 4 * k;
        EXPECT_EQ(DDM_FigTaperCatch_Flag(ctx, 10, 10, x, y), 1) << x << ' ' << y;
      }
    }
    MemFree(nullptr, outline, "DDML");
    FigTaperRec taken[2];
    // Takes the taper off so that the next shape is tested alone; otherwise a leftover taper could
    // answer for it. Both ends are asked for, hence room for two records.
    DDM_FigTaper_1TaperDel(ctx, Line(at), kFigTaperAtFirst | kFigTaperAtSecond, taken);
  }
}

// The same shapes, straight and arc, against the walk without the quick test:
// at every point of a grid over and around each taper, for a small and a
// large catch size, the catch answers what testing every outline element
// answers.
TEST_F(FigTaperCatchExtent, TheCatchAgreesWithTheUnfilteredWalk) {
  struct Shape {
    FmtXY pad, far;
    int32_t halfPad, length, wholeLine, form;
    FmtXY centre;
    int32_t radius;
  };
  const Shape shapes[] = {
      {{0, 0}, {500000, 0}, 30000, 0, 0, kFigTaperStraight, {0, 0}, 0},
      {{0, 0}, {-300000, 400000}, 80000, 0, 0, kFigTaperStraight, {0, 0}, 0},
      {{0, 0}, {0, -200000}, 30000, 150000, 0, kFigTaperStraight, {0, 0}, 0},
      {{7, 3}, {70000, -90000}, 60000, 0, 1, kFigTaperStraight, {0, 0}, 0},
      {{200000, 0}, {0, 200000}, 40000, 0, 0, kFigTaperArcCcw, {0, 0}, 200000},
      {{0, 200000}, {200000, 0}, 40000, 0, 1, kFigTaperArcCw, {0, 0}, 200000},
  };
  for (const Shape& s : shapes) {
    // The stored line is straight even for the arc shapes. Form, centre and radius go into the
    // taper record only, and the outline is built from that record.
    const At at = AddLine(1, s.pad.x, s.pad.y, s.far.x, s.far.y);
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 1, s.wholeLine, s.length, s.form, s.far.x, s.far.y, s.pad.x, s.pad.y, s.centre.x,
                        s.centre.y, s.radius, 5000, s.pad.x, s.pad.y, s.halfPad, kFigTaperAtFirst, &t);
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &Line(at)->taperPage), nullptr);
    DDMLHead* outline = DDM_FigTaper2ddml(ctx, &t, nullptr);
    ASSERT_NE(outline, nullptr);
    // The grid reaches 40000 past the pad's half width so that misses are tested as well. For the
    // first shape x runs from -70000 to 570000.
    const int32_t reach = s.halfPad + 40000;
    const int32_t left = std::min(s.pad.x, s.far.x) - reach, right = std::max(s.pad.x, s.far.x) + reach;
    const int32_t bottom = std::min(s.pad.y, s.far.y) - reach, top = std::max(s.pad.y, s.far.y) + reach;
    int hits = 0;
    for (const int32_t r : {10, 6000}) {
      const int32_t tol = r + 5000;  // the catch size and half the row's width
      for (int i = 0; i <= 48; ++i)
        for (int j = 0; j <= 48; ++j) {
          // Multiplying before dividing makes i = 48 land exactly on the right edge; for the first
          // shape i = 24 gives -70000 + 320000 = 250000. The 64-bit product leaves room for wide
          // spans.
          const FmtXY p{left + int32_t(int64_t(right - left) * i / 48), bottom + int32_t(int64_t(top - bottom) * j / 48)};
          bool expected = false;
          for (int32_t k = 0; k < DDM_GetDDMLDataNum(outline) && !expected; ++k) {
            const QNFigRec& e = DDML_Records(outline)[k].fig;
            const FmtXY a{e.u.ends.x1, e.u.ends.y1}, b{e.u.ends.x2, e.u.ends.y2};
            // An element counts only if it passes both tests: the box test with the bare catch
            // size r, then the distance test with tol, which is 5010 or 11000.
            expected = DDM_CatchBoxOverlapSegment(r, r, p, a, b) &&
                       (e.kind == kFigKindLine ? pDL_PointOnLine(0, p, tol, tol, &e) : pDL_PointOnArc(0, p, tol, tol, &e)) > 0;
          }
          hits += expected;
          EXPECT_EQ(DDM_FigTaperCatch_Flag(ctx, r, r, p.x, p.y) == 1, expected) << p.x << ' ' << p.y << ' ' << r;
        }
    }
    // Without this the comparison could pass on a grid where both sides miss everywhere.
    EXPECT_GT(hits, 0);
    MemFree(nullptr, outline, "DDML");
    FigTaperRec taken[2];
    DDM_FigTaper_1TaperDel(ctx, Line(at), kFigTaperAtFirst | kFigTaperAtSecond, taken);
  }
}

}  // namespace
