// The figure commands' option panels on a design: creation values, value
// boxes and their ranges, what reaches the record, the class page and the
// field, and which events the waiting command is told of.
#include "editor/figure/fig_panels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/figure/fig_class.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/figure/fig_panel_fixture.h"
#include "tests/support/test_env.h"

namespace {

using fig_panel_test::kNoAnswer;
using fig_panel_test::PanelHarness;
using Answer = std::pair<int, int>;

// Two units meet in these tests: the class page holds lengths as whole numbers, 100000 to the
// millimetre, and a panel's record holds them as doubles in millimetres. A page value of 75000 is
// therefore 0.75 in the record.
struct FigPanels : fig_panel_test::PanelDesign {};

// The three panels whose size starts at 1.000 mm.
struct SizePanel {
  // The template does not name a panel by itself: kCircleTemplate serves both the circle and the
  // oval panel, so the number always goes with it.
  int tmpl, number, edit;
  int32_t (*get)(const DataPH*);
  DataPH* (*set)(DataPH*, int32_t);
};
// The oval panel shares the circle's template but is not listed, because it starts from the class
// page and does not reset it.
const SizePanel kSizePanels[] = {
    {kCircleTemplate, kCirclePanelNo, kFigRadiusEdit, PdlGetCircleR, PdlSetCircleR},
    {kChamferTemplate, kChamferPanelNo, kFigChamferEdit, PdlGetChamferLen, PdlSetChamferLen},
    {kFilletTemplate, kFilletPanelNo, kFigFilletEdit, PdlGetFilletR, PdlSetFilletR},
};

TEST_F(FigPanels, MakingTheRadiusChamferAndFilletPanelsResetsTheirSizeToOneMillimetre) {
  for (const SizePanel& s : kSizePanels) {
    SCOPED_TRACE(s.number);
    // A size of 2.5 mm goes in first, so the 100000 read after Make can come only from the panel's
    // creation.
    s.set(Class(), 250000);
    auto p = Make(s.tmpl, s.number);
    EXPECT_EQ(s.get(Class()), 100000);
    p->Show(true);
    // The text is right-aligned in seven characters with three decimals, so the leading blanks are
    // part of the expected value.
    EXPECT_EQ(p->Text(s.edit), "  1.000");
  }
  auto chamfer = Make(kChamferTemplate, kChamferPanelNo);
  // Checked before any show: creation alone has to turn the single radio on and put mode 1 in the
  // record.
  EXPECT_TRUE(chamfer->Checked(kFigChamferSingle));
  EXPECT_FALSE(chamfer->Checked(kFigChamferBox));
  EXPECT_EQ(PanelGet(&chamfer->record, fig_values::kChamferMode), 1);
}

TEST_F(FigPanels, AWriteTheDesignCouldNotTakeIsMadeAtThePanelsNextEvent) {
  for (const SizePanel& s : kSizePanels) {
    SCOPED_TRACE(s.number);
    s.set(Class(), 250000);
    PanelHarness p(s.tmpl, s.number);  // no command waits: the design is out of reach
    // The page still holds 2.5 mm after creation, so the reset has to be remembered by the panel
    // until the design can be reached.
    EXPECT_EQ(s.get(Class()), 250000);
    // The kept write has to go out before the page is read. In the other order the show would
    // fetch the old 250000 and the box would read 2.500.
    fig_panel_test::AnswerOf([&] { p.Show(true); });
    EXPECT_EQ(s.get(Class()), 100000);
    EXPECT_EQ(p.Text(s.edit), "  1.000") << "the page is not read over the value still to be written";
  }
}

TEST_F(FigPanels, TheCircleRadiusIsReadFromTheClassPageAtEachShow) {
  auto p = Make(kCircleTemplate, kCirclePanelNo);
  // The page is changed behind the panel's back after creation, so a value cached when the panel
  // was made would fail here.
  PdlSetCircleR(Class(), 123456);
  fig_panel_test::AnswerOf([&] { p->Show(true); });
  EXPECT_EQ(p->Text(kFigRadiusEdit), "  1.235");
  // 123456 is 1.23456 mm. The box rounds it to 1.235, but the record keeps all the digits, so
  // rounding for display must not flow back into it.
  EXPECT_DOUBLE_EQ(PanelGet(&p->record, fig_values::kCircleR), 1.23456);
}

TEST_F(FigPanels, TheOvalAndOffsetPanelsStartFromTheClassPage) {
  PdlSetOvalWidth(Class(), 75000);
  PdlSetCOffset(Class(), 2500000);
  auto oval = Make(kCircleTemplate, kOvalPanelNo);
  auto offset = Make(kCOffsetTemplate, kCOffsetPanelNo);
  // Both records are filled at creation, before any show: 75000 gives 0.75 and 2500000 gives 25.0.
  EXPECT_DOUBLE_EQ(PanelGet(&oval->record, fig_values::kOvalWidth), 0.75);
  EXPECT_DOUBLE_EQ(PanelGet(&offset->record, fig_values::kOffsetDist), 25.0);
  oval->Show(true);
  EXPECT_EQ(oval->Text(kFigRadiusEdit), "  0.750");
  EXPECT_EQ(PdlGetOvalWidth(Class()), 75000) << "made without a reset";

  // Made while the design is out of reach, the panel reads the page at its
  // next event.
  PanelHarness late(kCircleTemplate, kOvalPanelNo);
  // With the page unread the record holds 0.0, which is also how a late panel differs from one
  // made by Make.
  EXPECT_EQ(PanelGet(&late.record, fig_values::kOvalWidth), 0.0);
  fig_panel_test::AnswerOf([&] { late.Show(true); });
  EXPECT_DOUBLE_EQ(PanelGet(&late.record, fig_values::kOvalWidth), 0.75);
  EXPECT_EQ(late.Text(kFigRadiusEdit), "  0.750");
}

struct Accepted {
  int tmpl, number, edit;
  // The record field and the page getter name the same length in two places; both are checked
  // after one entry.
  PanelField<double> field;
  int32_t (*get)(const DataPH*);
  Answer answer;
};

TEST_F(FigPanels, AnAcceptedValueReachesRecordPageAndFieldAndOnlySomeAreAnnounced) {
  // The chamfer and fillet lengths are stored without an answer, while the other three wake the
  // waiting command with DIN_ANS_PANEL. A panel that changes sides here changes what its command
  // is told.
  const Accepted cases[] = {
      {kCircleTemplate, kCirclePanelNo, kFigRadiusEdit, fig_values::kCircleR, PdlGetCircleR, {DIN_ANS_PANEL, 0}},
      {kCircleTemplate, kOvalPanelNo, kFigRadiusEdit, fig_values::kOvalWidth, PdlGetOvalWidth, {DIN_ANS_PANEL, 0}},
      {kChamferTemplate, kChamferPanelNo, kFigChamferEdit, fig_values::kChamferLen, PdlGetChamferLen, kNoAnswer},
      {kFilletTemplate, kFilletPanelNo, kFigFilletEdit, fig_values::kFilletR, PdlGetFilletR, kNoAnswer},
      {kCOffsetTemplate, kCOffsetPanelNo, kFigOffsetEdit, fig_values::kOffsetDist, PdlGetCOffset, {DIN_ANS_PANEL, 0}},
  };
  for (const Accepted& a : cases) {
    SCOPED_TRACE(a.number);
    auto p = Make(a.tmpl, a.number);
    // 0.5 lies inside the range of every panel in the table and is exact in binary, so the record
    // can be compared with EXPECT_EQ. In the page it becomes 50000.
    EXPECT_EQ(Enter(*p, a.edit, {"0.5"}), a.answer);
    EXPECT_EQ(p->Text(a.edit), "  0.500");
    EXPECT_EQ(PanelGet(&p->record, a.field), 0.5);
    EXPECT_EQ(a.get(Class()), 50000);
  }
}

TEST_F(FigPanels, ACancelledBoxChangesNothingAndAnswersNothing) {
  auto circle = Make(kCircleTemplate, kCirclePanelNo);
  circle->Show(true);
  EXPECT_EQ(Enter(*circle, kFigRadiusEdit, {}), kNoAnswer);  // escaped
  // Record, page and box text each hold the value separately, so an escape has to leave all three
  // alone.
  EXPECT_EQ(PanelGet(&circle->record, fig_values::kCircleR), 1.0);
  EXPECT_EQ(PdlGetCircleR(Class()), 100000);
  EXPECT_EQ(circle->Text(kFigRadiusEdit), "  1.000");
  auto corner = Make(kCornerTemplate, kCornerPanelNo);
  EXPECT_EQ(Enter(*corner, kFigClearanceEdit, {}), kNoAnswer);
  // The clearance box shows four decimals in the same seven characters and starts at zero.
  EXPECT_EQ(corner->Text(kFigClearanceEdit), " 0.0000");
}

struct Range {
  int tmpl, number, edit;
  // The first text lies just outside the range and the second on its edge. In the oval row that
  // edge is the lower one, so 0.009 is refused and 0.01 accepted.
  const char *over, *top;
  PanelField<double> field;
  double stored;
};

TEST_F(FigPanels, TheBoxesKeepToTheSizeLimitsOrTheirFixedRange) {
  const Range cases[] = {
      {kCircleTemplate, kCirclePanelNo, kFigRadiusEdit, "1500.01", "1500", fig_values::kCircleR, 1500},
      {kCircleTemplate, kOvalPanelNo, kFigRadiusEdit, "0.009", "0.01", fig_values::kOvalWidth, 0.01},
      {kChamferTemplate, kChamferPanelNo, kFigChamferEdit, "100", "99.999", fig_values::kChamferLen, 99.999},
      {kFilletTemplate, kFilletPanelNo, kFigFilletEdit, "100", "99.999", fig_values::kFilletR, 99.999},
      {kCOffsetTemplate, kCOffsetPanelNo, kFigOffsetEdit, "100.001", "100", fig_values::kOffsetDist, 100},
      {kCornerTemplate, kCornerPanelNo, kFigClearanceEdit, "100", "99.9999", fig_values::kClearanceValue, 99.9999},
  };
  for (const Range& r : cases) {
    SCOPED_TRACE(r.number);
    auto p = Make(r.tmpl, r.number);
    tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
    // The first text is refused with the message and the box asks again, which is when the second
    // text is used. The message is announced beforehand because it opens during the entry.
    Enter(*p, r.edit, {r.over, r.top});
    EXPECT_DOUBLE_EQ(PanelGet(&p->record, r.field), r.stored);
  }
  // The offset box starts at 0.
  auto offset = Make(kCOffsetTemplate, kCOffsetPanelNo);
  // The table's offset row left 100 mm in the page, so the 0 read back comes from this entry. No
  // message is announced for it, as zero is inside the range.
  Enter(*offset, kFigOffsetEdit, {"0"});
  EXPECT_EQ(PdlGetCOffset(Class()), 0);
}

struct ModeRadios {
  int tmpl, number, single, box;
  // In all three panels mode 1 goes with the single radio and mode 2 with the box radio.
  PanelField<int32_t> mode;
};

TEST_F(FigPanels, AModeRadioAnswersOnlyWhenTheModeChanges) {
  const ModeRadios cases[] = {
      {kChamferTemplate, kChamferPanelNo, kFigChamferSingle, kFigChamferBox, fig_values::kChamferMode},
      {kFilletTemplate, kFilletPanelNo, kFigFilletSingle, kFigFilletBox, fig_values::kFilletMode},
      {kIntersectionTemplate, 54, kFigIntersectSingle, kFigIntersectBox, kIntersectionMode},
  };
  for (const ModeRadios& m : cases) {
    SCOPED_TRACE(m.number);
    auto p = Make(m.tmpl, m.number);
    EXPECT_EQ(PanelGet(&p->record, m.mode), 1);
    EXPECT_TRUE(p->Checked(m.single));
    // The mode is already 1, so the click changes nothing and the command must not be woken.
    EXPECT_EQ(Click(*p, m.single), kNoAnswer);
    EXPECT_TRUE(p->Checked(m.single)) << "a click on the current mode leaves it on";
    EXPECT_EQ(Click(*p, m.box), Answer(DIN_ANS_PANEL, 0));
    EXPECT_EQ(PanelGet(&p->record, m.mode), 2);
    EXPECT_TRUE(p->Checked(m.box));
    EXPECT_FALSE(p->Checked(m.single));
    EXPECT_EQ(Click(*p, m.box), kNoAnswer);
    EXPECT_TRUE(p->Checked(m.box));
    // Going back to single answers again, so a change is judged against the current mode and not
    // against the one the panel started with.
    EXPECT_EQ(Click(*p, m.single), Answer(DIN_ANS_PANEL, 0));
    EXPECT_EQ(PanelGet(&p->record, m.mode), 1);
  }
}

TEST_F(FigPanels, TheLineJoinNeverSwitchesBothFiguresOff) {
  auto p = Make(kLineJoinTemplate, 22);
  EXPECT_EQ(p->Text(kFigJoinFigure1), " ＯＮ ");
  EXPECT_EQ(p->Text(kFigJoinFigure2), " ＯＮ ");
  struct Step {
    int edit;
    Answer answer;
    int32_t figure1, figure2;
  };
  // The steps run on one panel, each from the state the last one left, so their order matters.
  // From 1,1 a focus on figure 1 gives 0,1; a focus on figure 2 would then give 0,0, so it is
  // refused without an answer.
  const Step steps[] = {
      {kFigJoinFigure1, {DIN_ANS_PANEL, 0}, 0, 1}, {kFigJoinFigure2, kNoAnswer, 0, 1},
      {kFigJoinFigure1, {DIN_ANS_PANEL, 0}, 1, 1}, {kFigJoinFigure2, {DIN_ANS_PANEL, 0}, 1, 0},
      {kFigJoinFigure1, kNoAnswer, 1, 0},          {kFigJoinFigure2, {DIN_ANS_PANEL, 0}, 1, 1},
  };
  for (const Step& s : steps) {
    // Receiving the focus is what flips a figure; nothing is typed or clicked.
    EXPECT_EQ(fig_panel_test::AnswerOf([&] { p->Focus(s.edit); }), s.answer);
    const LineJoinValues v = LineJoinValuesGet(&p->record);
    EXPECT_EQ(v.figure1On, s.figure1);
    EXPECT_EQ(v.figure2On, s.figure2);
  }
  EXPECT_EQ(p->Text(kFigJoinFigure2), " ＯＮ ");
  EXPECT_TRUE(quillet::ScriptedPrompts().empty()) << "the figure fields open no box";
}

TEST_F(FigPanels, TheCornerPanelAnswersWithTheControlsIdsAndTheClearancePanelShowsTheSharedRing) {
  auto corner = Make(kCornerTemplate, kCornerPanelNo);
  // Line select is kept as 1 for off and 2 for on, unlike the clearance switch, where off is 0.
  EXPECT_EQ(PanelGet(&corner->record, fig_values::kLineSelectState), 1);
  EXPECT_FALSE(corner->Checked(kFigLineSelect));
  // The second value of the answer is the control's own id, where the size and mode panels send 0.
  // The command can tell from it which control was used.
  EXPECT_EQ(Click(*corner, kFigLineSelect), Answer(DIN_ANS_PANEL, kFigLineSelect));
  EXPECT_EQ(PanelGet(&corner->record, fig_values::kLineSelectState), 2);
  EXPECT_EQ(Click(*corner, kFigLineSelect), Answer(DIN_ANS_PANEL, kFigLineSelect));
  EXPECT_EQ(PanelGet(&corner->record, fig_values::kLineSelectState), 1);

  EXPECT_EQ(Click(*corner, kFigClearanceCheck), Answer(DIN_ANS_PANEL, kFigClearanceCheck));
  EXPECT_TRUE(corner->Checked(kFigClearanceCheck));
  EXPECT_EQ(Enter(*corner, kFigClearanceEdit, {"0.25"}), Answer(DIN_ANS_PANEL, kFigClearanceEdit));
  EXPECT_EQ(corner->Text(kFigClearanceEdit), " 0.2500");

  // The clearance panel on the same values.
  PanelHarness ring(kClearanceTemplate, kClearancePanelNo);
  // The values are copied after creation, so that the ring's own starting values are replaced, and
  // before the show, which writes the controls from the record.
  std::memcpy(ring.record.words, corner->record.words, sizeof ring.record.words);
  ring.Show(true);
  EXPECT_TRUE(ring.Checked(kFigClearanceCheck));
  EXPECT_EQ(ring.Text(kFigClearanceEdit), " 0.2500");
  EXPECT_EQ(Click(ring, kFigClearanceCheck), Answer(DIN_ANS_PANEL, kFigClearanceCheck));
  // The ring works on its own copy of the words, so this click leaves the corner's record as it
  // was.
  EXPECT_EQ(PanelGet(&ring.record, fig_values::kClearanceOn), 0);

  // A show writes the ring again but leaves the line-select box as it is.
  PanelSet(&corner->record, fig_values::kClearanceOn, 0);
  corner->Click(kFigLineSelect);
  // After this hide and show the clearance box follows the record, now 0, while the line-select
  // box keeps the check the click gave it.
  corner->Show(false);
  corner->Show(true);
  EXPECT_FALSE(corner->Checked(kFigClearanceCheck));
  EXPECT_TRUE(corner->Checked(kFigLineSelect));
}

// A main window whose panel slots hold windows made alone, shown for real.
struct ShowingOps : tolva::test::MainOpsRecorder {
  void ShowPanel(plat::Hwnd panel, bool show) override {
    MainOpsRecorder::ShowPanel(panel, show);
    // The handle is taken as a QWidget, so a slot shown through this class must hold a real
    // widget. The recorder is called first and still logs the request.
    static_cast<QWidget*>(panel)->setVisible(show);
  }
};

TEST_F(FigPanels, AShowTheCommandAsksForUsesTheDesignItLendsAndMakesTheKeptWrites) {
  // 2.5 mm is not the reset value and will be overwritten. The taper level 3 is the opposite case:
  // it must survive and be read into the panel.
  PdlSetChamferLen(Class(), 250000);
  PdlSetArcTaperErrLevel(Class(), 3);
  // Made while the command works (as after a design load): nothing reached.
  PanelHarness chamfer(kChamferTemplate, kChamferPanelNo);
  PanelHarness taper(kArcTaperErrTemplate, kArcTaperErrPanelNo);
  chamfer.Show(false);
  taper.Show(false);
  EXPECT_EQ(PdlGetChamferLen(Class()), 250000);
  auto st = std::make_unique<MainWndState>();
  ShowingOps ops;
  MAIN_SetState(st.get());
  // A slot's index is not its panel number, so the slots are found through PANEL_NumberAt.
  for (int i = 0; i < kPanelCount; ++i) {
    if (PANEL_NumberAt(i) == kChamferPanelNo) st->panels.panelSlots[i] = chamfer.panel;
    if (PANEL_NumberAt(i) == kArcTaperErrPanelNo) st->panels.panelSlots[i] = taper.panel;
  }
  for (int n : {kChamferPanelNo, kArcTaperErrPanelNo}) {
    SCOPED_TRACE(n);
    std::atomic<int> shown{-1};
    // The show is asked for from a second thread, as a command does, while this thread owns the
    // widgets. It has to keep pumping events until the call returns; joining straight away could
    // leave both waiting. The -1 means not yet returned.
    std::thread command([&] { shown = FigPanel_Show(ctx, n); });  // no request waits
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown >= 0; }));
    command.join();
    EXPECT_EQ(shown, 1);
  }
  EXPECT_EQ(PdlGetChamferLen(Class()), 100000) << "the reset kept since the panel was made";
  EXPECT_EQ(chamfer.Text(kFigChamferEdit), "  1.000");
  EXPECT_EQ(PanelGet(&taper.record, taper_values::kErrorLevel), 3);
  QComboBox* levels = Combo(taper, kTaperErrorLevel);
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->count(), levelCount);
  // Levels count from 1 in the page and the record but from 0 in the combo box, so level 3 is
  // entry 2.
  EXPECT_EQ(levels->currentIndex(), 2);
  // The lent design is the show's only: a click afterwards, with no request
  // waiting, keeps its write for later.
  taper.Click(kTaperErrorOut);
  EXPECT_EQ(PdlGetArcTaperErrOut(Class()), 0);
  // The state is withdrawn before st goes out of scope, so that no pointer to a freed object stays
  // registered.
  MAIN_SetState(nullptr);
}

}  // namespace
