// The floating-pattern and break check on the small routed board: which
// lines, strings, planes and VIAs are marked, the counts and the "@UD"
// section of the report.
#include "editor/drc/drc_floating.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/check_levels.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int32_t kMm = 100000;
constexpr int16_t kErrorLevel = 4;  // outside the levels in use

// The tests compare this with the whole report file, so a run has to write nothing else to it, and
// the floating line has to come before the break line.
std::string Section(const std::string& floating, const std::string& broken) {
  return "\n@UD----------------\n" + floating + broken + "@UDE----------------\n\n";
}
// Stands where the count would be when the run's flags leave the floating check out, which keeps
// "not done" apart from "0 found".
const std::string kNoFloating = "浮きパターンチェックは行っていません\n";
const std::string kNoBreak = "断線チェックは行っていません\n";
std::string Floats(int n) {
  char b[64];
  std::snprintf(b, sizeof b, "浮きパターンエラーは%5d件です\n", n);
  return b;
}
// The eight spaces put both counts in one column: six Japanese characters and eight spaces are 20
// half-width columns, as are the ten characters that open the floating line.
std::string Breaks(int n) {
  char b[64];
  std::snprintf(b, sizeof b, "断線エラーは        %5d件です\n", n);
  return b;
}

// Some tests call TearDown and SetUp themselves between cases, so both must stay repeatable within
// one test.
struct FloatCheck : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    DRCParam* p = board.Param();
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, plat::WindowsPath(tolva::test::TempDir() + "f.drc").c_str());
    p->flags = kDrcRoutingParts | kDrcCommonLevel;
    p->commonErrorLevel = kErrorLevel;
    p->errorLine = 1;
    THL_Get_HoleTblRec(ctx, 1)->type = 1;
    // All tests here use the same report name, so an earlier run's file has to go before the next
    // one is read.
    std::remove((tolva::test::TempDir() + "f.drc").c_str());
  }
  void TearDown() override {
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  // The net is the case: -1 floats, 0 is a break, and a number such as 5 gets no mark. The result
  // points to the stored record, so a test can still change its status.
  QNFigRec* Line(int16_t level, int32_t net, int32_t y) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, net, net, -1, 0, y, 5 * kMm, y);
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  // The new VIA is found again by its x to set its physical net, so each VIA of a test needs an x
  // of its own; a second at the same x would change the first one's net too.
  void Via(int32_t net, int32_t x, int32_t viaNo = 1) {
    board.AddFigureVia(x, 0, net, viaNo);
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i) {
        QNFigRec& r = PdpRecords<QNFigRec>(p)[i];
        if (r.p.pos.x == x) r.phNet = net;
      }
  }
  // The flags add up on one board: after a floating run, a break run would do both checks until
  // SetUp assigns them anew. The tests expect 1 whether or not marks are made.
  int Run(uint32_t flags) {
    board.Param()->flags |= flags;
    return DrcFloat_Check(ctx, board.Param());
  }
  // The live figures of a level.
  std::vector<QNFigRec> On(int16_t level) {
    std::vector<QNFigRec> out;
    // The circles that mark VIAs lie on the same pages as the lines, so callers tell them apart by
    // kind.
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 1, level); p; p = dam_PrevPage(p, kKindFigLines, 1, level))
      for (int32_t i = 0; i < p->cnt; ++i)
        if (!FigIsDeleted(PdpRecords<QNFigRec>(p)[i])) out.push_back(PdpRecords<QNFigRec>(p)[i]);
    return out;
  }
  std::string Report() { return plat::FromSjis(tolva::test::ReadFileBytes(tolva::test::TempDir() + "f.drc")); }
};

TEST_F(FloatCheck, EachCheckMarksItsNetAndTheSectionCountsOrSaysItWasNotDone) {
  struct Case {
    const char* what;
    uint32_t flags;
    std::vector<uint32_t> marks;  // statuses on the error level, in order
    std::string section;
  };
  const Case cases[] = {
      {"floating only: the break line stays unmarked", kDrcFloating, {kDrcFloatMark}, Section(Floats(1), kNoBreak)},
      {"break only", kDrcBroken, {kDrcBreakMark}, Section(kNoFloating, Breaks(1))},
      {"both", kDrcFloating | kDrcBroken, {kDrcFloatMark, kDrcBreakMark}, Section(Floats(1), Breaks(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh board for each case, since marks and flags stay: without it the break-only case
    // would run the floating check as well.
    TearDown();
    SetUp();
    Line(1, -1, 0);
    Line(1, 0, 1 * kMm);
    Line(1, 5, 2 * kMm);
    // Net -1 would make this a second floating line; the skip status keeps the count at one.
    QNFigRec* skipped = Line(2, -1, 3 * kMm);
    skipped->status |= kDrcFloatSkip;
    EXPECT_EQ(Run(c.flags), 1);
    std::vector<uint32_t> got;
    for (const QNFigRec& m : On(kErrorLevel)) {
      got.push_back(m.status);
      EXPECT_EQ(m.tableNo, 1) << "the error line number";
      EXPECT_EQ(m.u.ends.x2, 5 * kMm) << "a copy of the line";
    }
    EXPECT_EQ(got, c.marks);
    EXPECT_EQ(Report(), c.section);
  }
}

TEST_F(FloatCheck, SilkResistAndOtherNonCopperLevelsAreNeverExamined) {
  for (uint32_t type : {3u, 5u, 6u, 7u, 8u, 10u}) {
    SCOPED_TRACE(type);
    TearDown();
    SetUp();
    board.Levels()[2].levelCode = type;
    Line(2, -1, 0);
    EXPECT_EQ(Run(kDrcFloating), 1);
    EXPECT_TRUE(On(kErrorLevel).empty());
    EXPECT_EQ(Report(), Section(Floats(0), kNoBreak));
  }
}

TEST_F(FloatCheck, VIAsAreMarkedByTheirPadOnlyWhenTheirHoleIsOfTypeOne) {
  // Row 2: a hole of type 2; row 3: a pad on no checked wiring level.
  *board.Via(2) = *board.Via(1);
  // Everything but the hole row is copied from VIA 1, so the hole's type alone decides that this
  // VIA is left out.
  board.Via(2)->drlNo = 2;
  HoleTblRec* h2 = THL_Get_HoleTblRec(ctx, 2);
  *h2 = *THL_Get_HoleTblRec(ctx, 1);
  h2->type = 2;
  *board.Via(3) = *board.Via(1);
  std::memset(board.Via(3)->apt, 0, sizeof board.Via(3)->apt);
  Via(-1, 1 * kMm, 1);
  Via(-1, 2 * kMm, 2);
  Via(-1, 3 * kMm, 3);
  Via(0, 4 * kMm, 1);
  EXPECT_EQ(Run(kDrcFloating), 1);
  const std::vector<QNFigRec> marks = On(kErrorLevel);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].kind, kFigKindArcCcw);
  EXPECT_EQ(marks[0].length, rt_board::kPadWidth / 2);
  EXPECT_EQ(marks[0].p.centre.x, 1 * kMm);
  // Start and end x are both the centre plus the radius, as on an arc that runs the full circle.
  EXPECT_EQ(marks[0].u.ends.x1, 1 * kMm + rt_board::kPadWidth / 2);
  EXPECT_EQ(marks[0].u.ends.x2, marks[0].u.ends.x1);
  EXPECT_EQ(marks[0].phNet, -1);
  EXPECT_EQ(Report(), Section(Floats(1), kNoBreak));
}

// Per-level error-output levels: a check level without one refuses the run
// before it starts; with them, the VIAs' marks go to the active level's, or
// while a level without one is active (silk here), to the first check level's,
// never to level 0.
TEST_F(FloatCheck, AMarkNeverGoesToLevelZeroAndALevelWithoutAnErrorLevelRefusesTheRun) {
  DRCParam* p = board.Param();
  // This drops the common-level flag SetUp gave, so the error levels are taken from the entries.
  p->flags = kDrcRoutingParts;
  p->entryCount = 0;
  EXPECT_TRUE(DrcFloat_ErrorLevelsGiven(ctx, p)) << "neither check chosen";
  p->flags |= kDrcFloating;
  EXPECT_FALSE(DrcFloat_ErrorLevelsGiven(ctx, p));

  DataPH* levels = TLV_Get_TlvClass();
  const int32_t n = drcLevelsInUse(levels);
  ASSERT_GE(p->capacity, n);
  // Level k lands in entry k - 1, so entry 1, cleared below, belongs to level 2.
  for (int32_t k = 1; k <= n; ++k) p->entries[p->entryCount++] = {k, kErrorLevel};
  EXPECT_TRUE(DrcFloat_ErrorLevelsGiven(ctx, p));
  board.Levels()[2].levelCode = 5;  // silk: not examined, no error level of its own
  p->entries[1].errorLevel = 0;
  ASSERT_EQ(TLV_SetActiveLevel(levels, 2), 1);
  EXPECT_TRUE(DrcFloat_ErrorLevelsGiven(ctx, p));
  Via(-1, 1 * kMm, 1);
  EXPECT_EQ(DrcFloat_Check(ctx, p), 1);
  EXPECT_EQ(On(kErrorLevel).size(), 1u);
}

TEST_F(FloatCheck, AFloatingPlaneGetsOneMarkPerOutlineSideAndCountsOnce) {
  DataPH* fill = board.AddFill(1, 7, 0, 0, 4 * kMm, 3 * kMm);
  // The check takes the plane's net from the page's first record; -1 there makes it floating.
  static_cast<PzbRec*>(DAM_GetPageData(fill))->head.phNet = -1;
  EXPECT_EQ(Run(kDrcFloating), 1);
  const std::vector<QNFigRec> marks = On(kErrorLevel);
  ASSERT_EQ(marks.size(), 4u);
  int32_t perimeter = 0;
  for (const QNFigRec& m : marks) {
    EXPECT_EQ(m.status, kDrcFloatMark);
    EXPECT_EQ(m.kind, kFigKindLine);
    perimeter += m.length;
  }
  // Sides of 4, 3, 4 and 3 mm add up to 14 mm, so the four marks cover the outline once.
  EXPECT_EQ(perimeter, 14 * kMm);
  EXPECT_EQ(Report(), Section(Floats(1), kNoBreak));
}

TEST_F(FloatCheck, SignalLinesAndSignalVIAsAreMarkedFromListsTheCheckFreesItself) {
  // The run has freed its signal-VIA list by now: the check lists them itself
  // and gives back every block it took.
  board.AddString(5, 1, {{0, 0}, {5 * kMm, 0}});
  board.AddVia(5, 3 * kMm, 3 * kMm);
  const long before = MemTestLiveBlocks();
  EXPECT_EQ(Run(kDrcFloating), 1);
  EXPECT_EQ(MemTestLiveBlocks(), before);
  int lines = 0, circles = 0;
  for (const QNFigRec& m : On(kErrorLevel)) (m.kind == kFigKindLine ? lines : circles) += 1;
  EXPECT_EQ(lines, 1) << "the string of physical net -1";
  EXPECT_EQ(circles, 1) << "the signal VIA of physical net -1";
  EXPECT_EQ(Report(), Section(Floats(2), kNoBreak));
}

TEST_F(FloatCheck, MarksOnTheLevelUnderCheckAreNotCheckedAgain) {
  // The error level is level 1 itself: the new marks (net -1 too) must not be
  // met by the walk that made them.
  board.Param()->commonErrorLevel = 1;
  for (int i = 0; i < 300; ++i) Line(1, -1, i * 1000);
  EXPECT_EQ(Run(kDrcFloating), 1);
  // 300 lines and 300 marks. Had the walk met its own marks, it would have marked and counted them
  // too.
  EXPECT_EQ(On(1).size(), 600u);
  EXPECT_EQ(Report(), Section(Floats(300), kNoBreak));
}

}  // namespace
