// The plot dialog's host and pages without their windows: the opening, the
// moves between settings with the output-level check, the run after the
// confirmation, the basic page's boxes, the level picks, the pens and marks
// of the base sizes and the per-net pens.
#include "dialogs/options/plot_model.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogs/options/plot_confirm.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/options/home_paths.h"
#include "tests/dialogs/options/plot_fixture.h"
#include "tests/support/test_env.h"

namespace {

using plot_test::Record;
using tolva::test::MsgBoxScript;
using zev::PlotModel;

// The run procedure is a plain function pointer without a context argument, so its results reach
// the tests through globals.
int g_runs = 0;
int g_runCount = 0;
int RecordRun(plat::Hwnd, PlotParam* p) {
  ++g_runs;
  // The count is taken during the run. SetUp resets g_runs but not this value, so read it only
  // after a run in the same test.
  g_runCount = p->sets->count;
  return 1;
}

class PlotModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runs = 0;
    // The record must have its run procedure before a test calls Output, which runs it once the
    // confirmation returns 1.
    rec_.p->runProc = RecordRun;
    QuilletInitialize(nullptr, &param_, nullptr);
    ASSERT_TRUE(model_.Start());
  }
  void TearDown() override {
    quillet::ClearScript();
    // param_ lives no longer than the fixture, so the key-in is initialized again with null
    // pointers before it is destroyed. Clearing the script first keeps an unused answer from
    // reaching the next test.
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  // Queues the answer for the next box, so call it before Enter or EnterBox, once for each box.
  void Type(const std::string& line) { quillet::ScriptAnswer({{line}}); }
  // Gives the shown setting an output level so that it may be left.
  void GiveLevel() { model_.Row().levels[0] = 1; }

  QuilletParam param_{};
  Record rec_;
  // Takes the record's pointer, so it has to stay below rec_.
  PlotModel model_{rec_.p.get()};
};

TEST_F(PlotModelTest, EachOpeningStartsAtOneSettingWithDefaultPens) {
  // Default pens by use: line, flash, shared.
  EXPECT_EQ(rec_.p->penTbls[0]->pens, 8);
  // The fixture's sizes are line-only, flash-only and shared in rows 1 to 3. A pen the use doesn't
  // allow stays 0, as the line pen of row 2 does.
  EXPECT_EQ(rec_.Pen(0, 1).linePen, 1);
  EXPECT_EQ(rec_.Pen(0, 1).widthFlag, 1);
  EXPECT_EQ(rec_.Pen(0, 2).flashPen, 1);
  EXPECT_EQ(rec_.Pen(0, 2).linePen, 0);
  EXPECT_EQ(rec_.Pen(0, 3).linePen, 1);
  EXPECT_EQ(rec_.Pen(0, 3).flashPen, 1);
  // The leading blanks belong to the text: two for a single setting, one on the first of two, none
  // on the last of two.
  EXPECT_EQ(model_.Status(), "  1／1");
  GiveLevel();
  ASSERT_TRUE(model_.Next());
  rec_.Pen(0, 1).linePen = 5;
  // The command frees the tables after the run; the next opening starts anew.
  rec_.FreeTables();
  // A second model on the same record stands for the next opening. Capacity must fall from 2 to 1
  // and the changed pen return from 5 to 1.
  PlotModel again(rec_.p.get());
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(rec_.p->setCapacity, 1);
  EXPECT_EQ(rec_.p->sets->count, 1);
  EXPECT_EQ(again.Index(), 0);
  EXPECT_EQ(again.Status(), "  1／1");
  EXPECT_EQ(rec_.Pen(0, 1).linePen, 1);
  EXPECT_EQ(rec_.p->penTbls[1], nullptr);
}

TEST_F(PlotModelTest, OpeningDropsTheLastRunsTablePointersWithoutFreeingThem) {
  // Pointers left by an earlier run point to freed blocks: they are dropped.
  rec_.FreeTables();
  // This address is no heap block, so freeing it would fail. If Start left it in place, the
  // record's destructor would try to free it.
  rec_.p->penTbls[4] = reinterpret_cast<PlotPenTbl*>(0x10);
  PlotModel again(rec_.p.get());
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(rec_.p->penTbls[4], nullptr);
}

TEST_F(PlotModelTest, DisplayModeTwoLeavesTheFileBoxesEmptyAndLoadRefuses) {
  rec_.FreeTables();
  // The mode is set before Start because that is when the file boxes are filled. The summary box
  // keeps its path in this mode.
  rec_.p->paraDisp = 2;
  PlotModel m(rec_.p.get());
  ASSERT_TRUE(m.Start());
  EXPECT_EQ(m.Box(zev::kPlotParamFile), "");
  EXPECT_EQ(m.Box(zev::kPlotLevelFile), "");
  EXPECT_EQ(m.Box(zev::kPlotPenFile), "");
  EXPECT_EQ(m.Box(zev::kPlotSummaryFile), "c:\\pcb\\board.hps");
  MsgBoxScript::Expect("パラメータファイル");
  EXPECT_FALSE(m.LoadParam());
}

TEST_F(PlotModelTest, OutputLevelCheck) {
  int confirms = 0;
  // The comma operator counts the call and then returns 1, the answer that lets the run go ahead.
  auto confirm = [&] { return ++confirms, 1; };
  MsgBoxScript::Expect("出力レベル");
  EXPECT_FALSE(model_.Output(confirm, nullptr));
  MsgBoxScript::Expect("出力レベル");
  EXPECT_FALSE(model_.Next());
  // Neither refusal reached the confirmation, so the level check comes first, and a refused Next
  // adds no setting.
  EXPECT_EQ(confirms, 0);
  EXPECT_EQ(rec_.p->setCapacity, 1);
  model_.Row().viaLevel = 3;  // a VIA output level alone suffices
  EXPECT_TRUE(model_.Output(confirm, nullptr));
  EXPECT_EQ(g_runs, 1);
  // Going back from the confirmation runs nothing.
  EXPECT_FALSE(model_.Output([] { return 2; }, nullptr));
  EXPECT_EQ(g_runs, 1);
}

TEST_F(PlotModelTest, NextCopiesParametersAndPensButNoLevels) {
  rec_.Set(0).mirror = 2;
  // A nonzero reserved word shows that the copy carries fields the dialog has no box for.
  rec_.Set(0).reserved[1] = 7;
  rec_.Pen(0, 1).linePen = 4;
  model_.Row().viaLevel = 2;
  model_.Row().levels[0] = 5;
  ASSERT_TRUE(model_.Next());
  EXPECT_EQ(model_.Status(), "2／2");
  EXPECT_EQ(rec_.p->sets->count, 2);
  EXPECT_EQ(rec_.Set(1).mirror, 2);
  EXPECT_EQ(rec_.Set(1).reserved[1], 7);
  // Each setting needs a table of its own: a shared one would carry edits from one setting to the
  // other and be freed twice by FreeTables.
  ASSERT_NE(rec_.p->penTbls[1], rec_.p->penTbls[0]);
  EXPECT_EQ(rec_.Pen(1, 1).linePen, 4);
  // Levels start empty in a new setting, so it can't be left forward or output until it gets one.
  EXPECT_EQ(rec_.p->files[1].viaLevel, 0);
  EXPECT_EQ(rec_.p->files[1].levels[0], 0);
  EXPECT_STREQ(rec_.p->files[1].path, "c:\\pcb\\board.H02");
  ASSERT_NE(rec_.p->netPens[1], nullptr);
  model_.Prev();
  EXPECT_EQ(model_.Status(), " 1／2");
}

TEST_F(PlotModelTest, StepButtonsStopAtTheFirstAndTheNinetyNinth) {
  EXPECT_FALSE(model_.PrevEnabled());
  // Starting at index 0, 98 steps lead to index 98, the 99th setting. Each new setting arrives
  // without levels, hence GiveLevel before every step.
  for (int i = 0; i < 98; ++i) {
    GiveLevel();
    ASSERT_TRUE(model_.Next()) << i;
  }
  EXPECT_EQ(model_.Index(), 98);
  EXPECT_FALSE(model_.NextEnabled());
  EXPECT_TRUE(model_.PrevEnabled());
  // With a level given, the refusal below can only come from the limit, not from the level check.
  GiveLevel();
  EXPECT_FALSE(model_.Next());
  EXPECT_EQ(rec_.p->setCapacity, 99);
}

TEST_F(PlotModelTest, BackFromFiveToTwoOutputsTwoWithTheirLevels) {
  // Four steps make five settings and show the last, index 4, which gets no level. Going back is
  // possible all the same, since Prev makes no level check.
  for (int i = 0; i < 4; ++i) {
    GiveLevel();
    ASSERT_TRUE(model_.Next());
  }
  model_.Prev();
  model_.Prev();
  model_.Prev();
  // Three steps back from index 4 show index 1. These levels replace the single level 1 given on
  // the way.
  rec_.p->files[1].levels[0] = 3;
  rec_.p->files[1].levels[1] = 5;
  rec_.p->files[1].levels[2] = 12;
  std::vector<zev::PlotConfirmRow> rows;
  std::string count;
  ASSERT_TRUE(model_.Output(
      [&] {
        // The rows are read inside the confirmation because the record must already hold the
        // reduced count when the user sees it.
        rows = zev::PlotConfirmRows(*rec_.p);
        count = zev::PlotConfirmCountText(*rec_.p);
        return 1;
      },
      nullptr));
  EXPECT_EQ(count, "2");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].file, " board.H01");
  EXPECT_EQ(rows[1].via, "");
  EXPECT_EQ(rows[1].levels, " 3,5,12");
  // Output covers the first setting through the shown one, here two. The capacity stays at 5, so
  // the later settings are not discarded.
  EXPECT_EQ(g_runCount, 2);
  EXPECT_EQ(rec_.p->setCapacity, 5);
}

TEST_F(PlotModelTest, FileBoxesWriteTheirFieldsAndEnableTheirLoad) {
  // Paths are typed in native form; the record keeps the stored form.
  using options_test::HomePath;
  // Emptied first, so the path expected below can only come from the typed answer.
  rec_.p->paramFilePath[0] = '\0';
  Type(HomePath("x/new.hpp"));
  ASSERT_TRUE(model_.EnterBox(zev::kPlotParamFile, nullptr));
  EXPECT_STREQ(rec_.p->paramFilePath, "c:\\x\\new.hpp");
  Type("/srv/out/a.H01");
  ASSERT_TRUE(model_.EnterBox(zev::kPlotFileName, nullptr));
  // A path outside the one HomePath gives is stored under drive z: with backslashes.
  EXPECT_STREQ(rec_.p->files[0].path, "z:\\srv\\out\\a.H01");
}

// ---- Basic page --------------------------------------------------------------

TEST_F(PlotModelTest, ScaleBoxAndTwoTimes) {
  zev::PlotBasicModel& b = model_.Basic();
  // The default scale of 200000 is 2.0 in steps of 1/100000, which is what this box stands for;
  // 1.5 typed below becomes 150000.
  EXPECT_TRUE(b.Checked(zev::kPlotTwoTimes));
  EXPECT_FALSE(b.Enabled(zev::kPlotScale));
  // Switched off on a scale of 2.0: an empty box and a scale of 0 until typed.
  b.Click(zev::kPlotTwoTimes, false);
  EXPECT_EQ(rec_.Set(0).scale, 0);
  EXPECT_EQ(b.Text(zev::kPlotScale), "");
  EXPECT_TRUE(b.Enabled(zev::kPlotScale));
  Type("1.5");
  ASSERT_TRUE(b.Enter(zev::kPlotScale, nullptr));
  EXPECT_EQ(rec_.Set(0).scale, 150000);
  EXPECT_EQ(b.Text(zev::kPlotScale), "1.500");
  b.Click(zev::kPlotTwoTimes, true);
  EXPECT_EQ(rec_.Set(0).scale, 200000);
  // The scale box is empty while the doubling is on, although the record holds 200000.
  EXPECT_EQ(b.Text(zev::kPlotScale), "");
  EXPECT_FALSE(b.Enabled(zev::kPlotScale));
}

TEST_F(PlotModelTest, OffsetBoxesAndOff) {
  zev::PlotBasicModel& b = model_.Basic();
  EXPECT_TRUE(b.Checked(zev::kPlotOffsetOff));
  b.Click(zev::kPlotOffsetOff, false);
  Type("0");
  ASSERT_TRUE(b.Enter(zev::kPlotOffsetX, nullptr));
  // An offset of 0 is shown as an empty box, not as 0.000.
  EXPECT_EQ(b.Text(zev::kPlotOffsetX), "");
  Type("-2.5");
  ASSERT_TRUE(b.Enter(zev::kPlotOffsetY, nullptr));
  // Offsets are signed and use the same steps as the scale: -2.5 × 100000 = -250000.
  EXPECT_EQ(rec_.Set(0).offsetY, -250000);
  EXPECT_EQ(b.Text(zev::kPlotOffsetY), "-2.500");
  Type("0");
  ASSERT_TRUE(b.Enter(zev::kPlotOffsetY, nullptr));
  // Both 0: the next refresh turns "OFF" on.
  EXPECT_FALSE(b.Checked(zev::kPlotOffsetOff));
  // Entering a value doesn't touch the OFF box; Show works it out again from the two offsets.
  b.Show();
  EXPECT_TRUE(b.Checked(zev::kPlotOffsetOff));
}

TEST_F(PlotModelTest, RadioButtonsWriteTheirValuesAndHatchingFollowsTheFormat) {
  zev::PlotBasicModel& b = model_.Basic();
  struct Case {
    int id;
    // Rotation is a 32-bit field and the others are 16-bit, so a case fills one of the two member
    // pointers and leaves the other null.
    int32_t PlotSet::*wide;
    int16_t PlotSet::*narrow;
    int value;
  };
  const Case cases[] = {
      {zev::kPlotRot0 + 3, &PlotSet::rotation, nullptr, 3}, {zev::kPlotMirrorOff + 1, nullptr, &PlotSet::mirror, 1},
      {zev::kPlotLf, nullptr, &PlotSet::lineEnd, 2},        {zev::kPlotNoLineEnd, nullptr, &PlotSet::lineEnd, 0},
      {zev::kPlotFixedLen, nullptr, &PlotSet::recordMode, 0}, {zev::kPlotSingleOn, nullptr, &PlotSet::singleLine, 1},
      {zev::kPlotFillOn, nullptr, &PlotSet::fillOutline, 1}, {zev::kPlotViaCheckOff, nullptr, &PlotSet::viaOverlapCheck, 0},
  };
  for (const Case& c : cases) {
    b.Click(c.id, true);
    const int got = c.wide ? rec_.Set(0).*c.wide : rec_.Set(0).*c.narrow;
    EXPECT_EQ(got, c.value) << c.id;
    EXPECT_TRUE(b.Checked(c.id)) << c.id;
  }
  // The fixture leaves the format at 0, where hatching can't be chosen; picking HPGL2 enables it.
  EXPECT_FALSE(b.Enabled(zev::kPlotSolid));
  b.Click(zev::kPlotHpgl2, true);
  EXPECT_TRUE(b.Enabled(zev::kPlotStriped));
  b.Click(zev::kPlotSolid, true);
  EXPECT_EQ(rec_.Set(0).hatch, 1);
  // A value from a file outside a group's range selects none of it.
  rec_.Set(0).rotation = 7;
  // No button may claim a value it doesn't stand for, so a rotation of 7 leaves all four off.
  for (int id = zev::kPlotRot0; id < zev::kPlotRot0 + 4; ++id) EXPECT_FALSE(b.Checked(id));
}

// ---- Level page --------------------------------------------------------------

TEST_F(PlotModelTest, LevelsArePickedOnceAndAViaPickIsNotListed) {
  zev::PlotLevelsModel& l = model_.Levels();
  l.Pick(5);
  l.Pick(3);
  l.Pick(5);
  l.Pick(12);
  // Picks of 5, 3, 5 and 12 give 3, 5, 12: the list is kept in ascending order and the second 5 is
  // ignored.
  ASSERT_EQ(l.Outputs().size(), 3u);
  EXPECT_EQ(l.Outputs()[0], "   3   3 L3");
  EXPECT_EQ(l.Outputs()[2], "  12  12 L12");
  EXPECT_EQ(model_.Row().levels[0], 3);
  EXPECT_EQ(model_.Row().levels[2], 12);
  // The entry after the last level must be 0, since that ends the list.
  EXPECT_EQ(model_.Row().levels[3], 0);
  // Switches the next pick to the VIA level. That pick sets the level and switches back, so a
  // following pick would go to the output list again.
  l.SetOperation(true);
  EXPECT_FALSE(l.NoVia());
  l.Pick(7);
  EXPECT_EQ(model_.Row().viaLevel, 7);
  EXPECT_EQ(l.Outputs().size(), 3u);
  EXPECT_FALSE(l.ViaOperation());
  EXPECT_EQ(l.ViaText(zev::kPlotViaName), "L7");
  // The numbers are positions in the list 3, 5, 12, not levels. Removing 0 and 2 leaves 5, which
  // moves to the front so that no gap ends the list early.
  l.DeleteOutputs({0, 2});
  EXPECT_EQ(model_.Row().levels[0], 5);
  EXPECT_EQ(model_.Row().levels[1], 0);
  l.SetNoVia(true);
  EXPECT_EQ(model_.Row().viaLevel, 0);
}

TEST_F(PlotModelTest, LevelsBeyondTheDesignAreShownByNumberOnly) {
  model_.Row().viaLevel = 40;
  model_.Row().levels[0] = 300;
  model_.Row().levels[1] = -3;
  // The fields were written behind the model's back, so the page has to be refreshed before its
  // texts are read.
  model_.Levels().Show();
  EXPECT_EQ(model_.Levels().ViaText(zev::kPlotViaNumber), "40");
  EXPECT_EQ(model_.Levels().ViaText(zev::kPlotViaName), "");
  // The fixture has 12 levels, so neither 300 nor -3 may be used as a row index, yet both stay
  // listed.
  EXPECT_EQ(model_.Levels().Outputs().size(), 2u);
}

TEST_F(PlotModelTest, PolarityTwoAndThreeBecomePositive) {
  rec_.FreeTables();
  // Set before Start, which normalizes the low two bits: 3 becomes 0 and is shown as positive,
  // while 1 stays negative.
  rec_.p->levelTbl->rows[2].modeWord = 3;
  rec_.p->levelTbl->rows[3].modeWord = 1;
  PlotModel m(rec_.p.get());
  ASSERT_TRUE(m.Start());
  EXPECT_EQ(rec_.p->levelTbl->rows[2].modeWord & 3, 0u);
  EXPECT_EQ(m.Levels().Columns(3)[4], "ネガ");
  EXPECT_EQ(m.Levels().Columns(2)[4], "ポジ");
}

// ---- Pen and mark page -------------------------------------------------------

TEST_F(PlotModelTest, SizesTakeThePensAndMarksTheirUseAllows) {
  zev::PlotPensModel& pens = model_.PenPage();
  // The page counts sizes from 0 and the pen table from 1, because row 0 is not listed: selection
  // 2 is table row 3.
  const std::vector<int> all = {0, 1, 2};  // line-only, flash-only, shared
  // One selection may mix uses; a size skips a pen or mark it can't take instead of the whole call
  // being refused.
  pens.ApplyPen(false, 3, &all);
  pens.ApplyPen(true, 4, &all);
  pens.PressMark(5, 0, all);
  EXPECT_EQ(rec_.Pen(0, 1).linePen, 3);
  EXPECT_EQ(rec_.Pen(0, 1).flashPen, 0);
  EXPECT_EQ(rec_.Pen(0, 1).mark, 0);
  EXPECT_EQ(rec_.Pen(0, 2).linePen, 0);
  EXPECT_EQ(rec_.Pen(0, 2).flashPen, 4);
  EXPECT_EQ(rec_.Pen(0, 2).mark, 5);
  EXPECT_EQ(rec_.Pen(0, 3).linePen, 3);
  EXPECT_EQ(rec_.Pen(0, 3).flashPen, 4);
  EXPECT_EQ(rec_.Pen(0, 3).mark, 5);
  // The size list's copies follow.
  EXPECT_EQ(rec_.p->sizeTbl->rows[3].linePen, 3);
  EXPECT_EQ(rec_.p->sizeTbl->rows[2].flashPen, 4);
  // "ALL" reaches every capable size.
  pens.ApplyPen(false, 6, nullptr);
  // A null selection means all sizes, but the use still decides, so flash-only row 2 keeps line
  // pen 0.
  EXPECT_EQ(rec_.Pen(0, 1).linePen, 6);
  EXPECT_EQ(rec_.Pen(0, 2).linePen, 0);
  EXPECT_EQ(rec_.Pen(0, 0).linePen, 1);  // row 0 is not listed
  EXPECT_EQ(pens.Columns(0)[8], "6");
  EXPECT_EQ(pens.Columns(1)[8], "");
}

TEST_F(PlotModelTest, WidthTogglesOnlyWithALinePen) {
  zev::PlotPensModel& pens = model_.PenPage();
  EXPECT_FALSE(pens.ToggleWidth({1}));  // flash-only: no line pen
  EXPECT_EQ(rec_.Pen(0, 2).widthFlag, 0);
  EXPECT_TRUE(pens.ToggleWidth({0}));
  // The default pens switch the width on for a line pen, so the first toggle turns it off.
  EXPECT_EQ(rec_.Pen(0, 1).widthFlag, 0);
  EXPECT_EQ(pens.Columns(0)[11], "OFF");
  pens.ToggleWidth({0});
  EXPECT_EQ(pens.Columns(0)[11], "ON");
}

TEST_F(PlotModelTest, MarkButtonsOfTheThreeTabs) {
  struct Case {
    int caption, tab, mark;
  };
  // On the first tab the mark equals the caption, on the second it is the caption plus 34, so 34
  // gives 68, and on the third plus 69, so 24 gives 93. Caption 0 on the second tab is the
  // exception and gives 69.
  for (const Case c : {Case{0, 1, 69}, Case{34, 1, 68}, Case{24, 2, 93}, Case{1, 0, 1}, Case{0, 0, 0}})
    EXPECT_EQ(zev::PlotPensModel::MarkOf(c.caption, c.tab), c.mark) << c.caption << " " << c.tab;
  zev::PlotPensModel& pens = model_.PenPage();
  ASSERT_TRUE(pens.PressMark(24, 2, {1}));
  EXPECT_EQ(rec_.Pen(0, 2).mark, 93);
  // The third tab ends at caption 24 and its caption 0 has no mark; a refused press leaves the
  // size's mark as it was.
  EXPECT_FALSE(pens.PressMark(25, 2, {1}));
  EXPECT_FALSE(pens.PressMark(0, 2, {1}));
  EXPECT_EQ(rec_.Pen(0, 2).mark, 93);
  EXPECT_EQ(zev::PlotPensModel::Picture(24, 2), "MUJI");  // the 25th button on the third tab
  // The picture and label carry a number one above the stored mark: this button stores 68 and
  // shows 69.
  EXPECT_EQ(zev::PlotPensModel::Picture(34, 1), "MARK69");
  EXPECT_EQ(zev::PlotPensModel::Label(34, 1), "69");
}

TEST_F(PlotModelTest, PreviewShowsTheFirstSelectedOrRowZero) {
  zev::PlotPensModel& pens = model_.PenPage();
  rec_.Pen(0, 0).mark = 0;
  rec_.Pen(0, 3).mark = 12;
  EXPECT_EQ(pens.PreviewMark({}), 0);
  // The lowest position counts, not the order of the selection: of 2 and 1, position 1 is
  // previewed, which is table row 2.
  EXPECT_EQ(pens.PreviewMark({2, 1}), rec_.Pen(0, 2).mark);
  EXPECT_EQ(pens.PreviewMark({2}), 12);
}

TEST_F(PlotModelTest, OrnixModeNamesSizesAbove128) {
  rec_.p->sizeTbl->rows[1].number = 130;
  rec_.p->sizeTbl->rows[2].number = 128;
  // The mode is a reference to state outside the model, so it must be switched off again or later
  // tests would see changed names.
  zev::PlotOrnixMode() = true;
  // The name counts on from 128: 130 - 128 = 2. The size 128 itself keeps its plain number.
  EXPECT_EQ(model_.PenPage().Columns(0)[0], "Ornix2");
  EXPECT_EQ(model_.PenPage().Columns(1)[0], "128");
  zev::PlotOrnixMode() = false;
  EXPECT_EQ(model_.PenPage().Columns(0)[0], "130");
}

TEST_F(PlotModelTest, PenCountIsTyped) {
  Type("12");
  ASSERT_TRUE(model_.PenPage().EnterPenCount(nullptr));
  EXPECT_EQ(rec_.p->penTbls[0]->pens, 12);
}

// ---- Net-pen page ------------------------------------------------------------

TEST_F(PlotModelTest, ASecondPenMovesTheNetsLineToTheEnd) {
  zev::PlotNetPensModel& nets = model_.NetPenPage();
  EXPECT_FALSE(nets.Enabled());
  // The second argument is the pen's position counted from 0, so 1 stores pen 2 and the 4 below
  // stores pen 5.
  nets.Assign({0, 1, 2}, 1);
  ASSERT_EQ(rec_.p->netPens[0]->count, 3);
  nets.Assign({0}, 4);
  EXPECT_EQ(rec_.p->netPens[0]->count, 3);
  const std::vector<std::string> lines = nets.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "N1 (00101)\t    5");
  EXPECT_EQ(lines[0], "N2 (00102)\t    2");
  // Entries count from 1, so the last of three lines is entry 3. The net moved there and the
  // others closed up, which keeps the count at 3.
  EXPECT_EQ(rec_.p->netPens[0]->entries[3].net, 101);
  EXPECT_EQ(rec_.p->netPens[0]->entries[3].pen, 5);
  // The design's net table keeps a copy of the pen, which has to follow each assignment.
  EXPECT_EQ(rec_.p->netTbl->entries[1].pen, 5);
  nets.Assign({1}, -1);  // no pen chosen
  EXPECT_EQ(nets.Lines().size(), 3u);
}

TEST_F(PlotModelTest, ClearOfTheFirstOfThreeKeepsTheOthers) {
  zev::PlotNetPensModel& nets = model_.NetPenPage();
  nets.Assign({0}, 0);
  nets.Assign({1}, 1);
  nets.Assign({2}, 2);
  // The number is a line position. The remaining entries move down with their pens, so net 102
  // keeps pen 2 and net 103 keeps pen 3.
  nets.Clear({0});
  const PlotNetTbl* t = rec_.p->netPens[0];
  ASSERT_EQ(t->count, 2);
  EXPECT_EQ(t->entries[1].net, 102);
  EXPECT_EQ(t->entries[1].pen, 2);
  EXPECT_EQ(t->entries[2].net, 103);
  EXPECT_EQ(t->entries[2].pen, 3);
}

TEST_F(PlotModelTest, NetNamesWithBlanksParenthesesOrFullLengthSurviveTheRebuild) {
  // "A (B" would be cut by reading the list's text back; a name of 32 bytes
  // ending in a double-byte character is cut before it.
  std::strcpy(rec_.p->netTbl->entries[1].name, "A (B");
  std::string longName(30, 'x');
  longName += "\x95\x5c";  // "表": 32 bytes
  // Exactly 32 bytes are copied, without a terminator, so the code under test can't rely on
  // finding one within the name.
  std::memcpy(rec_.p->netTbl->entries[2].name, longName.data(), 32);
  model_.NetPenPage().Assign({0, 1}, 0);
  const PlotNetTbl* t = rec_.p->netPens[0];
  EXPECT_STREQ(t->entries[1].name, "A (B");
  // Cutting at 31 bytes would keep half of the double-byte character, so both of its bytes go and
  // 30 remain.
  EXPECT_EQ(std::string(t->entries[2].name), std::string(30, 'x'));
  // Shows that the lines come from the table's entries, since a name holding a parenthesis
  // survives another rebuild.
  model_.NetPenPage().Show();
  EXPECT_EQ(model_.NetPenPage().Lines()[0], "A (B (00101)\t    1");
}

TEST_F(PlotModelTest, NetPensFollowTheShownSetting) {
  model_.NetPenPage().Assign({2}, 2);
  GiveLevel();
  ASSERT_TRUE(model_.Next());
  // A new setting's net-pen table is a copy of the previous one's.
  EXPECT_EQ(model_.NetPenPage().Lines().size(), 1u);
  // Clears the copy in the second setting. The first must still list its net after Prev, which
  // shows that the two tables are separate.
  model_.NetPenPage().Clear({0});
  model_.Prev();
  EXPECT_EQ(model_.NetPenPage().Lines().size(), 1u);
  EXPECT_EQ(rec_.p->netPens[1]->count, 0);
}

}  // namespace
