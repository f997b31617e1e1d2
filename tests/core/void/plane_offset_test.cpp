/*
 * Checks OFFSET, which builds a copy of a plane page with its contours moved by half the plane
 * line's width, and the stop watch that counts starts and running time. The width comes from the
 * table row named by the line number in the page's first head, so each test sets that row before
 * calling. A returned copy belongs to the caller and is released with MemFree. The stop watch test
 * replaces the tick source with a variable, which makes its times exact.
 */
#include "core/void/plane_offset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/void/stop_watch.h"
#include "tests/core/void/plane_fixture.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

struct PlaneOffset : PlaneDesign {
  // Collects the corners of the first figure only. Record 1 repeats the start point, so the walk
  // begins at record 2, and since n leaves out the head, record n is still included. Arc records
  // are passed over because their coordinates are centres.
  std::vector<Pt> OutlinePoints(const DataPH* copy) {
    std::vector<Pt> out;
    const PzbRec* r = Recs(copy);
    for (int32_t k = 2; k <= r[0].head.n; ++k)
      if (PzbIsPoint(r[k].pt.kind)) out.push_back({r[k].pt.x, r[k].pt.y});
    return out;
  }
};

// Half of width 5 is taken in whole units as 2, so the far side moves from 100000 to 99998 inward,
// or to 100002 outward.
TEST_F(PlaneOffset, HalfTheLineWidthInwardOrOutward) {
  SetPlaneLineWidth(4, 5);
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)}, 4);
  struct Case {
    int inward;
    std::vector<Pt> want;
  } cases[] = {{1, {{2, 2}, {99998, 2}, {99998, 99998}, {2, 99998}}},
               {0, {{-2, -2}, {100002, -2}, {100002, 100002}, {-2, 100002}}}};
  for (const Case& c : cases) {
    DataPH* copy = OFFSET(ctx, nullptr, page, c.inward);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(OutlinePoints(copy), c.want);
    EXPECT_EQ(copy->dataCode, kPageCodePlanePage);
    EXPECT_EQ(copy->cnt, 6);
    EXPECT_EQ(copy->key[0].value, 3);
    EXPECT_EQ(copy->key[2].value, 7);
    EXPECT_EQ(copy->area[0], c.want[0].x);
    EXPECT_EQ(copy->area[2], c.want[2].x);
    EXPECT_EQ(+Recs(copy)[0].head.lineNo, 4);
    MemFree(nullptr, copy, nullptr);
  }
}

TEST_F(PlaneOffset, ACopyCarriesThePlanesWordsAndIslands) {
  SetPlaneLineWidth(2, 2000);
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000), SquareFigure(kPzbIslandHead, 40000, 40000, 20000)},
                      2);
  Recs(page)[0].head.pinNo = 12;
  Recs(page)[0].head.hatchAngle = 900;
  DataPH* copy = OFFSET(ctx, nullptr, page, 1);
  ASSERT_NE(copy, nullptr);
  const PzbRec* r = Recs(copy);
  EXPECT_EQ(+r[0].head.pinNo, 12);
  EXPECT_EQ(+r[0].head.hatchAngle, 900);
  EXPECT_EQ(r[6].head.kind, kPzbIslandHead);
  // Records 0 to 5 are the outline and 6 is the island's head, so record 8 is the island's start
  // point. Half of 2000 moves its left side from 40000 to 39000.
  EXPECT_EQ(+r[8].pt.x, 39000);  // the island grows as the outline shrinks
  MemFree(nullptr, copy, nullptr);
}

TEST_F(PlaneOffset, NoWidthOrAVanishedOutlineGiveNothing) {
  LeakCheck leaks;
  SetPlaneLineWidth(1, 0);
  SetPlaneLineWidth(2, 3000);
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 1000)}, 1);
  EXPECT_EQ(OFFSET(ctx, nullptr, page, 1), nullptr);
  Recs(page)[0].head.lineNo = 2;
  EXPECT_EQ(OFFSET(ctx, nullptr, page, 1), nullptr);  // 1000 wide, 1500 in from each side
  EXPECT_EQ(OFFSET(ctx, nullptr, nullptr, 1), nullptr);
}

TEST_F(PlaneOffset, RunningOutOfMemoryLeavesNothingBehind) {
  SetPlaneLineWidth(1, 2000);
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000), SquareFigure(kPzbIslandHead, 40000, 40000, 20000)});
  tolva::test::MsgBoxScript::AllowAll();
  LeakCheck leaks;
  // Each pass lets memory run out at a later point. Either outcome is accepted, but a copy that
  // does come back must be whole: two figures of six records. The failure is switched off before
  // anything is checked or freed.
  for (long n = 0; n < 30; ++n) {
    MemTestFailAfter(n);
    DataPH* copy = OFFSET(ctx, nullptr, page, 1);
    MemTestFailAfter(-1);
    if (copy) {
      EXPECT_EQ(copy->cnt, 12);
    }
    MemFree(nullptr, copy, nullptr);
  }
}

// The stored plane is never written; the copy of a clockwise plane is the
// copy of its turned page.
TEST_F(PlaneOffset, ClockwisePlanesStayAsStoredAndCopyAsTurned) {
  SetPlaneLineWidth(1, 2000);
  // Three clockwise shapes: a square with an island, a full circle made of one arc, and an outline
  // whose top side is an arc between two points.
  std::vector<std::vector<Figure>> planes = {
      {SquareFigure(kPzbOutlineHead, 0, 0, 100000, true), SquareFigure(kPzbIslandHead, 30000, 30000, 20000, true)},
      {{kPzbOutlineHead, 0, 0, {{kP, 50000, 0}, {kS, 50000, 0}, {kCw, 0, 0, 50000}}}},
      {{kPzbOutlineHead, 0, 0,
        {{kP, 0, 0}, {kS, 0, 0}, {kP, 0, 100000}, {kCw, 50000, 100000, 50000}, {kP, 100000, 100000}, {kP, 100000, 0}}}},
  };
  for (const auto& figures : planes) {
    DataPH* stored = Page(figures);
    DataPH* turned = Page(figures);
    // The snapshot has to be taken before OFFSET runs, since it is the reference for showing that
    // the stored records stay untouched.
    std::vector<PzbRec> before(Recs(stored), Recs(stored) + stored->cnt);
    PZB_TurnRegular(turned);
    DataPH* a = OFFSET(ctx, nullptr, stored, 1);
    DataPH* b = OFFSET(ctx, nullptr, turned, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::memcmp(before.data(), Recs(stored), before.size() * sizeof(PzbRec)), 0);
    // Equal counts are required first, because the comparison below reads a->cnt records from both
    // copies.
    ASSERT_EQ(a->cnt, b->cnt);
    EXPECT_EQ(std::memcmp(Recs(a), Recs(b), size_t(a->cnt) * sizeof(PzbRec)), 0);
    EXPECT_EQ(std::memcmp(a->area, b->area, sizeof a->area), 0);
    MemFree(nullptr, a, nullptr);
    MemFree(nullptr, b, nullptr);
  }
}

int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

TEST(StopWatch, CountsStartsAndRunningTime) {
  LeakCheck leaks;
  StopWatchSetTickSource(FakeTicks);
  StopWatch* sw = CreateStopWatch(nullptr, "offset");
  ASSERT_NE(sw, nullptr);
  EXPECT_STREQ(sw->name, "offset");
  EXPECT_EQ(CreateStopWatch(sw, "other"), sw);
  g_now = 100;
  EXPECT_EQ(StopWatchStop(sw), 0);  // not running: the total stays
  // The run starts at tick 100. Had the second start at 130 taken effect, the stop at 150 would
  // give 20 instead of 50. The stop at 170 finds the watch idle and adds nothing.
  EXPECT_EQ(StopWatchStart(sw), 0);
  g_now = 130;
  EXPECT_EQ(StopWatchStart(sw), 0);  // already running: no second start
  EXPECT_EQ(StopWatchCount(sw), 1);
  g_now = 150;
  EXPECT_EQ(StopWatchStop(sw), 50);
  g_now = 170;
  EXPECT_EQ(StopWatchStop(sw), 50);
  EXPECT_EQ(StopWatchTotal(sw), 50);
  EXPECT_EQ(StopWatchReset(sw), 0);
  EXPECT_EQ(StopWatchTotal(sw), 0);
  EXPECT_EQ(StopWatchCount(sw), 0);
  for (auto fn : {StopWatchReset, StopWatchStart, StopWatchStop}) EXPECT_EQ(fn(nullptr), -1);
  EXPECT_EQ(StopWatchTotal(nullptr), -1);
  EXPECT_EQ(StopWatchCount(nullptr), -1);
  EXPECT_EQ(DeleteStopWatch(sw), 0);
  // The tick source is not tied to one watch, so the fake one is taken out again when the test
  // ends.
  StopWatchSetTickSource(nullptr);
}

}  // namespace
