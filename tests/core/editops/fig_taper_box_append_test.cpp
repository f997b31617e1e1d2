/*
 * Exercises the commands that taper many junctions at once, for vias, pins and wide lines, along
 * with the line search and the length check. Status marks choose which records take part: a test
 * lays out marked and unmarked records, runs one command, then looks up the taper at a given line
 * end. A line that must stay bare is recognised by its taper page still being the default one.
 */
#include "core/editops/fig_taper_box_append.h"

#include <gtest/gtest.h>

#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_ops_state.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Set in the status of records and also passed as the last argument of the box commands, which
// take only records that carry it.
constexpr uint32_t kMarked = 0x2;

// Line row 1 10000 wide, row 2 60000 wide; via row 1 a 60000 round pad on
// level 1 only; display slot level 1.
struct FigTaperBox : fig_taper_test::FigTaperDesign {
  // The edit-ops state is reset both before and after a test, so nothing kept there passes from
  // one test to the next.
  void SetUp() override {
    FigTaperDesign::SetUp();
    EditOpsStateReset();
    SetAperture(4, 60000, 60000);
    tolva::test::SetLineAperture(ctx, 2, 4);
    ViaPad(1, 1, 4);
    DisplaySlots({1});
  }
  void TearDown() override {
    EditOpsStateReset();
    FigTaperDesign::TearDown();
  }
  At Marked(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t extra = 0) {
    const At at = AddLine(level, x1, y1, x2, y2);
    Line(at)->status |= kMarked | extra;
    return at;
  }
  // Table number 1 points the via at row 1, whose pad on level 1 is 60000 wide; the result is the
  // stored record, not the local one.
  QNFigRec* AddFigVia(int32_t x, int32_t y, uint32_t status) {
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = 1;
    v.p.pos = {x, y};
    v.status = status;
    DataPH* page = nullptr;
    return PDV_InsertNewData(&v, &page);
  }
  const FigTaperRec* TaperAt(At at, bool first) {
    return DDM_FigTaper_GetTaperData(ctx, Line(at), first ? kFigTaperAtFirst : kFigTaperAtSecond);
  }
  // Zeros leave the filters open; a later test puts a via number in one of these places.
  int BoxVia() { return DDM_FigTaperAppendBoxVia(ctx, view, 0, 0, 0, 0, 0, 0, 0, kMarked); }
};

TEST_F(FigTaperBox, TheLineSearchGoesOnFromItsCursorAndTakesMarkedLinesWithOneEndInTheBox) {
  const At a = Marked(1, 0, 0, 500000, 0);
  Marked(1, -1000, 0, 1000, 0);                // both ends in the box
  AddLine(1, 0, 0, 0, 500000);                 // not marked
  const At b = Marked(1, 0, 0, -500000, 0);
  // Here the second end lies in the box, so either end may be the one inside.
  const At c = Marked(2, 500000, 0, 0, 0);     // another level
  Line(Marked(1, 0, 0, 0, -500000))->status |= kFigDeleted;
  struct Case {
    int16_t level;
    std::vector<const QNFigRec*> found;
  };
  // Level 0 searches all levels, so the line on level 2 joins the other two.
  for (const Case& k : {Case{1, {Line(a), Line(b)}}, Case{0, {Line(a), Line(b), Line(c)}}, Case{3, {}}}) {
    std::vector<const QNFigRec*> found;
    FigTaperLineRef ref{};
    // Only the first call passes 1; with 1 every time the search would begin anew, find the first
    // line again and never end.
    for (int restart = 1; DDM_FigTaperBoxLineSearch(ctx, restart, 0, 0, k.level, -5000, -5000, 5000, 5000, &ref);
         restart = 0) {
      found.push_back(ref.line);
      EXPECT_EQ(ref.level, ref.line == Line(c) ? 2 : 1);
    }
    EXPECT_EQ(found, k.found) << k.level;
  }
  // A hidden level yields nothing even when it is asked for by number.
  Hide(2);
  FigTaperLineRef ref{};
  ASSERT_EQ(DDM_FigTaperBoxLineSearch(ctx, 1, 0, 0, 2, -5000, -5000, 5000, 5000, &ref), 0);
}

TEST_F(FigTaperBox, ViaBoxTapersEveryFreeMarkedLineEndInThePad) {
  AddFigVia(0, 0, kMarked);
  AddFigVia(900000, 0, 0);  // not marked: its lines stay bare
  const At a = Marked(1, 0, 0, 500000, 0);
  // This line reaches the via with its second end, so its taper must appear there and not at the
  // first.
  const At b = Marked(1, 0, -500000, 0, 0);
  const At tapered = Marked(1, 0, 0, -500000, 0);
  const At noTaper = Marked(1, 0, 0, 0, 500000, kFigAcTaper);
  const At atFar = Marked(1, 900000, 0, 900000, 500000);
  // The first end is already taken before the run, so the page count must stay at 1.
  ASSERT_NE(AddTaper(tapered, 1, {0, 0}, {-500000, 0}, kFigTaperAtFirst, 7), nullptr);
  TZMC_TestTakeReports();
  ASSERT_EQ(BoxVia(), 1);
  ASSERT_NE(TaperAt(a, true), nullptr);
  ASSERT_NE(TaperAt(b, false), nullptr);
  EXPECT_EQ(TaperAt(b, true), nullptr);
  EXPECT_EQ(TaperAt(b, false)->halfPadWidth, 30000);
  EXPECT_EQ(FigTaperPageCount(ctx, DAM_GetPage(dam(), Line(tapered)->taperPage)), 1);
  EXPECT_EQ(Line(noTaper)->taperPage, DAMPageNo{});
  EXPECT_EQ(Line(atFar)->taperPage, DAMPageNo{});
  EXPECT_EQ(TZMC_TestTakeReports().size(), 2u);  // one register per taper
  EXPECT_EQ(paintCodes.size(), 2u);
  // The result is 1 even when no taper is added, so it is not a count.
  ASSERT_EQ(BoxVia(), 1);  // a second run finds every end taken
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(FigTaperBox, ViaBoxSkipsHiddenLevelsAndFilteredNumbers) {
  AddFigVia(0, 0, kMarked);
  const At a = Marked(1, 0, 0, 500000, 0);
  Hide(1);
  ASSERT_EQ(BoxVia(), 1);
  EXPECT_EQ(TaperAt(a, true), nullptr);
  // This opens level 1 again, so the next refusal comes from the number filter alone: the via has
  // number 1 and 2 is asked for.
  tables2_test::Put<uint16_t>(Level(1), 16, 0);
  ASSERT_EQ(DDM_FigTaperAppendBoxVia(ctx, view, 0, 0, 0, 2, 0, 0, 0, kMarked), 1);  // via number 2 only
  EXPECT_EQ(TaperAt(a, true), nullptr);
  ASSERT_EQ(BoxVia(), 1);
  EXPECT_NE(TaperAt(a, true), nullptr);
}

TEST_F(FigTaperBox, PinBoxTapersAtMarkedPins) {
  SymPlace* part = AddPart({{1, 0, 0, -1, 21}, {1, 900000, 0, -1, 22}});
  ASSERT_NE(part, nullptr);
  const At a = Marked(1, 0, 0, 500000, 0);
  const At b = Marked(1, 900000, 0, 900000, 500000);
  DataPH* pins = dam_NextPage(nullptr, kKindSymPin, 0, 0);
  ASSERT_NE(pins, nullptr);
  // Only the pin at (0, 0) gets the mark; line b is marked too but ends at the other pin, so it
  // stays bare.
  static_cast<QNFigRec*>(DAM_GetPageData(pins))[0].status |= kMarked;
  ASSERT_EQ(DDM_FigTaperAppendBoxPin(ctx, view, 1, 20000, 0, 0, 0, 0, 0, kMarked), 1);
  ASSERT_NE(TaperAt(a, true), nullptr);
  // The whole-line choice and the length 20000 passed to the command end up in the taper record.
  EXPECT_EQ(TaperAt(a, true)->wholeLine, 1);
  EXPECT_EQ(TaperAt(a, true)->length, 20000);
  EXPECT_EQ(Line(b)->taperPage, DAMPageNo{});
}

TEST_F(FigTaperBox, LineBoxNeedsAnExactlySharedEndAndANarrowerLine) {
  const At wide = Marked(1, 0, 0, 500000, 0);
  Line(wide)->tableNo = 2;
  const At exact = Marked(1, 0, 0, 0, 500000);
  // Only 1000 off the end and well within its 30000 half width, yet refused, because the end
  // points must be equal.
  const At near = Marked(1, 1000, 0, 1000, -500000);  // in the end's pad, not on its point
  const At atEnd = Marked(1, 500000, -500000, 500000, 0);
  const At alsoWide = Marked(1, 0, 0, -500000, 0);
  Line(alsoWide)->tableNo = 2;
  ASSERT_EQ(DDM_FigTaperAppendBoxLine(ctx, view, 0, 0, 0, 0, 0, 0, 0, kMarked), 1);
  ASSERT_NE(TaperAt(exact, true), nullptr);
  EXPECT_EQ(TaperAt(exact, true)->halfPadWidth, 30000);
  EXPECT_NE(TaperAt(atEnd, false), nullptr);
  EXPECT_EQ(Line(near)->taperPage, DAMPageNo{});
  EXPECT_EQ(Line(alsoWide)->taperPage, DAMPageNo{});
  EXPECT_EQ(Line(wide)->taperPage, DAMPageNo{});
}

TEST_F(FigTaperBox, LineLengthCheckTakesTheTaperLengthOrThePadWidth) {
  QNFigRec arc{};
  // Made as a straight line first, then turned into an arc by setting kind, ends, centre and
  // radius.
  PDL_MakeNewQNLine(kFigKindLine, &arc, 1, -1, -1, -1, 0, 0, 0, 0);
  arc.kind = kFigKindArcCcw;  // a quarter circle of radius 100000, about 157080 long
  arc.u.ends = {100000, 0, 0, 100000};
  arc.p.centre = {0, 0};
  arc.length = 100000;
  const At line = AddLine(1, 0, 0, 50000, 0);
  QNFigRec pad{};
  pad.kind = kFigKindFlash;
  pad.tableNo = 4;
  struct Case {
    const QNFigRec* rec;
    int32_t whole, length;
    int expected;
  };
  // On the 50000 line a taper of 50000 just fits and 50001 does not, while the whole-line choice
  // ignores even 900000. A length of 0 or -1 falls back to the pad width of 60000, too long for
  // the line but not for the arc, which is measured along its curve.
  const Case cases[] = {{Line(line), 0, 50000, 1}, {Line(line), 0, 50001, 0}, {Line(line), 1, 900000, 1},
                        {Line(line), 0, 0, 0},     {&arc, 0, 157000, 1},     {&arc, 0, 158000, 0},
                        {&arc, 0, -1, 1}};
  for (const Case& c : cases) {
    const FigTaperLineRef ref{1, -1, const_cast<QNFigRec*>(c.rec)};
    EXPECT_EQ(DDM_FigTaperLineLengthCheck(ctx, c.whole, c.length, 0, 0, 0, 0, 0, &ref, &pad), c.expected)
        << c.rec->kind << ' ' << c.length;
  }
}

}  // namespace
