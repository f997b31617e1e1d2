// The figure placement work list: additions and their limits, rollback,
// commit with its reports, the hit test and the previous line's level.
#include "editor/figure/fig_work_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_via_records.h"
#include "tests/editor/figure/fig_paint_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Drives the one shared work list through its whole life: elements are added and drawn, taken back
// step by step, hit with a point, and finally committed to the figure store with a report for
// each. The list is reached through PdlWorkGet and is shared by all calls, so tests that need
// several fresh lists call PdlWorkReset between cases. Records and links run in parallel: slot i
// of one belongs to slot i of the other. The fixture fixes the minimum length and the element
// counter, on which the lengths and numbers expected below depend.
struct FigWorkList : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    // Low enough for the short lines used here, the shortest being 40 units; the test of the
    // minimum raises it for itself.
    ENV_SetLineLenMin(env, 10);
    // Commit takes numbers following the counter, so the first element stored gets 101.
    TZMC_TestSetElementCounter(100);
    // Drops whatever the set-up reported, so that a test sees its own reports only.
    TZMC_TestTakeReports();
  }
  // Adds with mode 0, table row 5 and no nets. Group 0 opens a rollback step of its own; group 1
  // joins the line to the step before it.
  static int Line(FmtXY a, FmtXY b, int16_t level = 1, int32_t group = 0) {
    return PdlWorkAddLine(0, level, 5, -1, -1, a, b, group);
  }
  static int32_t Count() { return PdlWorkCount(PdlWorkGet()); }
  static std::vector<std::pair<int, uint32_t>> Ops(const std::vector<TzmcReport>& reports) {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& r : reports) out.push_back({r.operation, r.dataCode});
    return out;
  }
};

TEST_F(FigWorkList, TheFirstElementStartsTheListAndEachIsDrawnAsItComes) {
  PdlWorkReset();
  EXPECT_EQ(PdlWorkGet().activeMode, -1);
  dc.Clear();
  ASSERT_EQ(PdlWorkAddLine(7, 2, 5, 11, 12, {-50, 0}, {50, 0}, 0), 1);
  EXPECT_TRUE(Painted());
  // A reference, not a copy: the checks after the second addition see the changed list through it.
  const PdlWorkList& w = PdlWorkGet();
  EXPECT_EQ(w.activeMode, 7);
  EXPECT_EQ(w.nextIndex, 1);
  EXPECT_EQ(w.lastPosition, 0);
  EXPECT_EQ(dam_Get_key_of_DataPH(w.page, 1), 0);
  EXPECT_EQ(w.page->max, 134);
  const QNFigRec& r = PdlWorkRecords(w)[0];
  EXPECT_EQ(r.kind, kFigKindLine);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(r.tableNo, 5);
  EXPECT_EQ(r.phNet, 11);
  EXPECT_EQ(r.lgNet, 12);
  EXPECT_EQ(r.pinNo, -1);
  EXPECT_EQ(r.length, 100);
  const PdlWorkLink& l = w.links[0];
  EXPECT_EQ(l.previous, -1);
  // The link names the following slot before anything is in it; the second line then fills slot 1.
  EXPECT_EQ(l.next, 1);
  EXPECT_EQ(l.elementClass, kFigKindLine);
  EXPECT_EQ(l.level, 2);
  ASSERT_EQ(PdlWorkAddLine(9, 2, 5, 11, 12, {50, 0}, {50, 40}, 1), 1);
  EXPECT_EQ(w.activeMode, 7) << "only the first element sets the mode";
  EXPECT_EQ(w.links[1].group, 1);
}

TEST_F(FigWorkList, EightThousandElementsFitAndNoMore) {
  VPT_Register(&window, nullptr);  // no view: nothing is drawn, which keeps this quick
  // Fills all slots but one with lines, 7999 in all, so that the last free slot can be taken by a
  // via and the limit is seen to count both kinds together.
  for (int i = 0; i < kPdlWorkSlots - 1; ++i) ASSERT_EQ(Line({0, i}, {100, i}), 1) << i;
  EXPECT_EQ(PdlWorkAddActiveVia(0, -1, -1, {0, 0}), 1) << "the 8000th";
  EXPECT_EQ(Count(), 8000);
  EXPECT_EQ(Line({0, 0}, {100, 0}), 0) << "the 8001st";
  EXPECT_EQ(PdlWorkAddActiveVia(0, -1, -1, {0, 0}), 0);
  EXPECT_EQ(PdlWorkAddVia(0, 0, {0, 0}, 5, -1, -1, "V", 0), 0);
  // Centre and radius would make a good arc, so the refusal can only come from the full list.
  FmtXY c{0, 0};
  int32_t r = 1000;
  EXPECT_EQ(PdlWorkAddArc(0, 0, 1, 5, -1, -1, {}, {}, {}, &c, &r), 0);
  EXPECT_EQ(Count(), 8000);
  EXPECT_EQ(PdlWorkGet().nextIndex, 8000);
  PdlWorkGet().nextIndex = -1;  // a list that refuses additions
  PdlWorkReset();
  // Set after the reset, so the refusal comes from the negative index and not from the 8000
  // elements. Count must still answer 0 rather than -1.
  PdlWorkGet().nextIndex = -1;
  EXPECT_EQ(Line({0, 0}, {100, 0}), 0);
  EXPECT_EQ(Count(), 0);
}

TEST_F(FigWorkList, LinesAndArcsShorterThanTheMinimumAreRefused) {
  ENV_SetLineLenMin(env, 300000);
  const FmtXY s{100000, 0}, e{0, 100000};
  struct Case {
    const char* what;
    FmtXY a, b, mid;
    int added;
    int16_t kind;
  } cases[] = {
      // Through (70711, -70711): clockwise the long way round, 3/4 of the circle.
      {"clockwise, long", s, e, {70711, -70711}, 1, kFigKindArcCw},
      // Clockwise the short way: a quarter, though counterclockwise it is 3/4.
      {"clockwise, short", e, s, {70711, 70711}, 0, kFigKindArcCw},
      {"counterclockwise, long", e, s, {-70711, -70711}, 1, kFigKindArcCcw},
  };
  // The length is measured along the arc in its own direction. The full circle of radius 100000 is
  // about 628319 long, so three quarters give 471239, above the minimum of 300000, and one quarter
  // gives 157080, below it. A check that ignored the direction would get the second case wrong.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdlWorkReset();
    FmtXY centre{};
    int32_t r = 0;
    EXPECT_EQ(PdlWorkAddArc(0, 4, 1, 5, -1, -1, c.a, c.b, c.mid, &centre, &r), c.added);
    if (c.added) {
      EXPECT_EQ(PdlWorkRecords(PdlWorkGet())[0].kind, c.kind);
    }
    // Holds for the refused arc too: centre and radius are written back before the length decides.
    EXPECT_NEAR(r, 100000, 3);  // written back from the construction
    EXPECT_NEAR(centre.x, 0, 3);
  }
  PdlWorkReset();
  EXPECT_EQ(Line({0, 0}, {300000, 0}), 1) << "exactly the minimum";
  EXPECT_EQ(Line({0, 0}, {299999, 0}), 0) << "one unit less";
  EXPECT_EQ(Count(), 1);
}

// The bound is 150000000 on each axis and belongs to the area: 149900000 + 100000 just fits, and a
// radius one unit larger does not. The cases try the positive and negative sides, and the last one
// a corner where two sides are met at once.
TEST_F(FigWorkList, AnArcMustLieInsideTheWorkArea) {
  struct Case {
    FmtXY centre;
    int32_t radius;
    int added;
  } cases[] = {
      {{149900000, 0}, 100000, 1},  {{149900000, 0}, 100001, 0},   {{0, -149900000}, 100000, 1},
      {{0, -149900000}, 100001, 0}, {{-149900000, 149900000}, 100000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    PdlWorkReset();
    FmtXY centre = c.centre;
    int32_t r = c.radius;
    EXPECT_EQ(PdlWorkAddArc(0, 0, 1, 5, -1, -1, {}, {}, {}, &centre, &r), c.added);
  }
  // An impossible construction: two points further apart than the diameter.
  PdlWorkReset();
  FmtXY centre{};
  // Radius 10 spans at most 20 units, while the two points lie 1000 apart, so no circle passes
  // through both.
  int32_t r = 10;
  EXPECT_EQ(PdlWorkAddArc(0, 2, 1, 5, -1, -1, {0, 0}, {1000, 0}, {}, &centre, &r), 0);
  EXPECT_EQ(Count(), 0);
}

// Slots 0 to 2 hold lines and slot 3 a via. The first rollback removes the via and answers 1 with
// its centre. The second removes slot 2 and, because that was added with group 1, slot 1 as well;
// it answers 0 with the start of slot 1. The third removes slot 0, and on the empty list the
// answer is -1 with the point left alone.
TEST_F(FigWorkList, RollbackTakesBackOneStepAndAnswersWhatItRemoved) {
  FmtXY p{7, 7};
  EXPECT_EQ(PdlWorkRollback(&p), -1);
  EXPECT_EQ(p.x, 7);
  ASSERT_EQ(Line({-80, 0}, {-40, 0}), 1);
  ASSERT_EQ(Line({-40, 0}, {-40, 40}), 1);  // a step of its own
  ASSERT_EQ(Line({-40, 40}, {0, 40}, 1, 1), 1);  // one step with the line before
  ASSERT_EQ(PdlWorkAddVia(0, 0, {30, 30}, 5, -1, -1, "", 0), 1);
  EXPECT_EQ(PdlWorkGet().lastPosition, 4) << "a via leaves the count";
  dc.Clear();
  EXPECT_EQ(PdlWorkRollback(&p), 1);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 30);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(PdlWorkRollback(&p), 0);
  EXPECT_EQ(p.x, -40) << "the start of the step's first segment";
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(PdlWorkGet().nextIndex, 1);
  EXPECT_EQ(PdlWorkGet().lastPosition, 1);
  // Rollback marks the record and leaves it in its slot; the count alone takes it out of the list.
  EXPECT_TRUE(PdlWorkRecords(PdlWorkGet())[2].status & kFigDeleted);
  bool erased = false;
  for (const auto& e : dc.Entries()) erased |= e.pen.color == kToolErase;
  EXPECT_TRUE(erased) << "the removed elements are painted as removed";
  EXPECT_EQ(PdlWorkRollback(&p), 0);
  EXPECT_EQ(PdlWorkRollback(&p), -1);
  // Mode 0 is the one the first line brought; a reset would have put -1 here.
  EXPECT_EQ(PdlWorkGet().activeMode, 0) << "an emptied list stays in use";
  ASSERT_EQ(Line({0, 0}, {50, 0}), 1);
  EXPECT_EQ(PdlWorkRecords(PdlWorkGet())[0].status, 0u) << "a slot taken again is a new record";
}

TEST_F(FigWorkList, CommitRegistersInLinkOrderWithNumbersFromOneRequest) {
  // An empty list stores nothing: the members are not asked to redraw.
  EXPECT_EQ(PdlWorkCommit(), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  ASSERT_EQ(Line({-50, 0}, {50, 0}, 2), 1);
  ASSERT_EQ(PdlWorkAddVia(0, 0, {30, 30}, 5, -1, -1, "V1", 0), 1);
  ASSERT_EQ(Line({50, 0}, {50, 40}, 3), 1);
  PdlWorkGet().links[0].next = 2;  // link order: the first line, the second, the via
  PdlWorkGet().links[2].next = 1;
  EXPECT_EQ(PdlWorkCommit(), 1);
  const auto reports = TZMC_TestTakeReports();
  // The closing update with code 0 and no payload is the redraw request, sent once after all
  // registrations.
  EXPECT_EQ(Ops(reports), (std::vector<std::pair<int, uint32_t>>{
                              {kTzmcRegister, 0x24010}, {kTzmcRegister, 0x24010}, {kTzmcRegister, 0x14000},
                              {kTzmcUpdate, 0}}));
  ASSERT_EQ(reports.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(reports[i].payload.size(), 60u);
    QNFigRec r;
    // Copied out because the payload is plain bytes with no promise of the alignment a record
    // needs.
    std::memcpy(&r, reports[i].payload.data(), 60);
    EXPECT_EQ(r.elementNo, 101 + i) << "consecutive numbers in link order";
  }
  // Levels 2 and 3 prove the order: by slot, the via would have come between the two lines.
  EXPECT_EQ(reports[0].levelOrMode, 2);
  EXPECT_EQ(reports[1].levelOrMode, 3);
  EXPECT_TRUE(reports[3].payload.empty());
  std::vector<int32_t> lines, vias;
  // The comma makes the lambda answer true, which keeps the walk going to the next record.
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) { return lines.push_back(r.elementNo), true; });
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return vias.push_back(r.elementNo), true; });
  EXPECT_EQ(lines, (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(vias, (std::vector<int32_t>{103}));
}

TEST_F(FigWorkList, ACommitWhoseInsertsFailGoesOnAndAnswersZero) {
  ASSERT_EQ(Line({-50, 0}, {50, 0}), 1);
  ASSERT_EQ(PdlWorkAddVia(0, 0, {30, 30}, 5, -1, -1, "", 0), 1);
  // Fill the store so that no figure page can be appended (each refusal
  // says the work file is full).
  tolva::test::MsgBoxScript::AllowAll();
  // Each size is used until it is refused, then halved, so the gaps too small for one size are
  // filled by the next, down to 64 bytes.
  for (uint32_t size = 1u << 20; size >= 64; size /= 2)
    while (DAM_CreatePage(dam(), 0, 0x2999, size)) {
    }
  EXPECT_EQ(PdlWorkCommit(), 0);
  // Nothing stored: no redraw request either.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(FigWorkList, AHitMovesThePointOntoTheElement) {
  ASSERT_EQ(PdlWorkAddVia(0, 0, {0, 300}, 5, -1, -1, "", 0), 1);
  ASSERT_EQ(Line({-90, 0}, {60, 0}), 1);
  ASSERT_EQ(Line({1000, 1000}, {1000, 1000 + 5000}), 1);
  // A line hit moves the point to the nearer end. On the line from x = -90 to 60 the middle is
  // -15: from -20 the ends are 70 and 80 away, so the start wins; at -15 both are 75 away and the
  // end wins. The vertical line has its middle at y = 3500, so 3000 goes to the start.
  struct Case {
    FmtXY p;
    bool hit;
    FmtXY to;
  } cases[] = {
      {{-90, 2}, true, {-90, 0}},    // near the start
      {{60, -2}, true, {60, 0}},     // near the end
      {{0, 1}, true, {60, 0}},       // on the body, nearer the end
      {{-20, 0}, true, {-90, 0}},    // nearer the start
      {{-15, 0}, true, {60, 0}},     // as near to both: the end
      {{5, 200}, true, {0, 300}},    // in the via's pad: its centre
      {{0, 40}, false, {0, 40}},     // beside everything
      {{1000, 3000}, true, {1000, 1000}},  // a vertical one, nearer its start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    int32_t p[2] = {c.p.x, c.p.y};
    EXPECT_EQ(PdlWorkHitTest(p), c.hit);
    // On a miss the expected point equals the given one, so this also checks that a miss leaves it
    // unchanged.
    EXPECT_EQ(p[0], c.to.x);
    EXPECT_EQ(p[1], c.to.y);
  }
  PdlWorkReset();
  int32_t p[2] = {0, 0};
  EXPECT_FALSE(PdlWorkHitTest(p)) << "an empty list";
}

// The holder lets go only after done is set, which this thread does after the hit test. A hit test
// that waited for the lock would therefore hang here for good.
TEST_F(FigWorkList, TheHitTestDoesNotWaitForAListAnotherThreadHolds) {
  ASSERT_EQ(Line({-90, 0}, {60, 0}), 1);
  plat::Event held(true, false), done(true, false);
  std::thread holder([&] {
    std::lock_guard hold(PdlWorkLock());
    held.Set();
    done.Wait();
  });
  // Without this wait the hit test could run before the other thread has the lock, and would then
  // find the line.
  held.Wait();
  int32_t p[2] = {-90, 2};
  EXPECT_FALSE(PdlWorkHitTest(p));
  EXPECT_EQ(p[1], 2);
  done.Set();
  holder.join();
  // The same point hits once the lock is free, so the earlier miss came from the lock and not from
  // the position.
  EXPECT_TRUE(PdlWorkHitTest(p));
}

// A line sets the last position to its own slot, a via to the count after it. After the second
// line it is 1, so slot 0 answers level 2. After the via it is 3, so slot 2, the via itself,
// answers 0. Rollback sets it to 2, and slot 1 answers level 4.
TEST_F(FigWorkList, ThePreviousLineLevelIsThatOfTheElementBeforeTheLastPosition) {
  EXPECT_EQ(PdlWorkPrevLineLevel(), 0);
  ASSERT_EQ(Line({-50, 0}, {50, 0}, 2), 1);
  EXPECT_EQ(PdlWorkPrevLineLevel(), 0) << "last position 0";
  ASSERT_EQ(Line({50, 0}, {50, 50}, 4), 1);
  EXPECT_EQ(PdlWorkPrevLineLevel(), 2);
  ASSERT_EQ(PdlWorkAddVia(0, 0, {30, 30}, 5, -1, -1, "", 0), 1);
  EXPECT_EQ(PdlWorkPrevLineLevel(), 0) << "the element before is the via";
  FmtXY p{};
  PdlWorkRollback(&p);
  EXPECT_EQ(PdlWorkPrevLineLevel(), 4);
}

}  // namespace
