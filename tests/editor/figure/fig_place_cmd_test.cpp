// The figure placement commands through the command thread: what each
// leaves in the design, the refusals that beep or stay silent, back and
// finish in each step, and the rubber bands the requests carry.
#include "editor/figure/fig_place_cmd.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/store/page_store_internal.h"
#include "editor/figure/fig_class.h"
#include "tests/support/test_env.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/level_choice_model.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/figure/fig_command_fixture.h"

namespace {

using tolva::test::PortCall;

// A step is known by its request kind and prompt number together. The second point, prompt 41,
// waits as DIN_REQ_POINT_BASE for a line or an oval but as DIN_REQ_POINT for a rectangle.
constexpr int kPromptFirst = 40, kPromptSecond = 41, kPromptCentre = 3, kPromptArc2 = 19, kPromptArc3 = 20;
constexpr int kPromptRadius = 32, kPromptChain = 21;
constexpr int kRoot = 1;

// The commands run on their own thread, so each input is followed by a Wait for the request it
// should lead to. Without it the checks would race with the command.
struct FigPlaceCmd : tolva::test::FigCommandFixture {
  // Returns -1 when there is no work list and 0 when there is an empty one; the tests rely on the
  // difference to see that the list was freed. The lock is needed because the command thread
  // changes the list.
  int32_t WorkCount() {
    std::lock_guard hold(PdlWorkLock());
    return PdlWorkGet().page ? PdlWorkCount(PdlWorkGet()) : -1;
  }
  // The direction counts: a line stored from b to a does not match.
  static bool Ends(const QNFigRec& r, FmtXY a, FmtXY b) {
    return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
  }
  // A command is over when the root level waits with no request.
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
};

// ---- Single line ------------------------------------------------------------------

TEST_F(FigPlaceCmd, ASingleLineIsRegisteredAtTheFinishWithTheActiveLevelAndLineNumber) {
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  ui->MenuRaw(40060);
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptSecond);
  ui->Points({{1000000, 0}});
  Wait(DIN_REQ_POINT, kPromptFirst);
  EXPECT_TRUE(Lines().empty()) << "nothing reaches the design before the finish";
  EXPECT_EQ(WorkCount(), 1);
  // Earlier reports are thrown away, so those read below come from the finish alone.
  TZMC_TestTakeReports();
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const QNFigRec& r = lines[0].rec;
  EXPECT_EQ(lines[0].level, 2);
  EXPECT_EQ(r.kind, kFigKindLine);
  EXPECT_EQ(r.tableNo, 5);
  // A single line leaves both net fields at -1, where the continuous line writes 0.
  EXPECT_EQ(r.phNet, -1);
  EXPECT_EQ(r.lgNet, -1);
  EXPECT_TRUE(Ends(r, {0, 0}, {1000000, 0}));
  EXPECT_GT(r.elementNo, 100);
  const auto reports = TZMC_TestTakeReports();
  // One line gives one register report, followed by one update. The lists are compared in order,
  // so an update sent first would fail.
  ASSERT_EQ(Ops(reports), (std::vector<std::pair<int, uint32_t>>{{kTzmcRegister, 0x24010}, {kTzmcUpdate, 0}}));
  EXPECT_EQ(reports[0].payload.size(), 60u);
  EXPECT_EQ(WorkCount(), -1) << "the work list is freed";
}

TEST_F(FigPlaceCmd, ASingleLineTooShortBeepsAndBackTakesBackOneLineAtATime) {
  ui->MenuRaw(40060);
  Wait(DIN_REQ_POINT, kPromptFirst);
  // The two lines differ in y, which later shows which of them a back removed.
  for (int32_t y : {0, 100000}) {
    ui->Points({{0, y}});
    Wait(DIN_REQ_POINT_BASE, kPromptSecond);
    ui->Points({{1000000, y}});
    Wait(DIN_REQ_POINT, kPromptFirst);
  }
  ui->Points({{0, 200000}});
  Wait(DIN_REQ_POINT_BASE, kPromptSecond);
  ui->Points({{999, 200000}});  // one unit below the minimum line length
  // The refused point leaves the command at the second point with its first point still in force.
  // The shortest length accepted is 1000 units.
  Wait(DIN_REQ_POINT_BASE, kPromptSecond);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  ui->Space();  // finish at the second point only beeps
  Wait(DIN_REQ_POINT_BASE, kPromptSecond);
  EXPECT_EQ(Beeps().size(), 2u);
  ui->Back();  // leaves the second point
  Wait(DIN_REQ_POINT, kPromptFirst);
  // The unfinished third line was never in the work list, so leaving its second point keeps the
  // count at 2.
  EXPECT_EQ(WorkCount(), 2);
  ui->Back();  // removes the last line only
  Wait(DIN_REQ_POINT, kPromptFirst);
  EXPECT_EQ(WorkCount(), 1);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The line at y 0 is left, so the back took the one placed last.
  EXPECT_TRUE(Ends(lines[0].rec, {0, 0}, {1000000, 0}));
}

TEST_F(FigPlaceCmd, BackWithNoLinePlacedEndsTheCommandAndRegistersNothing) {
  ui->MenuRaw(40060);
  Wait(DIN_REQ_POINT, kPromptFirst);
  // At the first point a back removes the last line if there is one. With an empty list it ends
  // the command instead.
  ui->Back();
  Ended();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(WorkCount(), -1);
}

TEST_F(FigPlaceCmd, AClosingRequestFreesTheWorkListAndRegistersWhatWasPlaced) {
  ui->MenuRaw(40060);
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptSecond);
  int running = 0;
  // CloseCurrent gives 0 when the command will not stop now and 1 when it has ended. Between the
  // two points of a line it refuses.
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused at the second point";
  ui->Points({{1000000, 0}});
  Wait(DIN_REQ_POINT, kPromptFirst);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  // There is no Wait before this check: the line has to be in the design by the time CloseCurrent
  // returns.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(WorkCount(), -1);
  ui->MenuRaw(40060);  // the engine goes on with the next command
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Back();
  Ended();
}

// ---- Circle and arcs ------------------------------------------------------------

TEST_F(FigPlaceCmd, ACircleTakesTheClassRadiusAndThePanelsChangeRebuildsTheRubber) {
  PdlSetCircleR(PDL_Get_PdlClass(), 100000);
  ui->MenuRaw(40159);
  Wait(DIN_REQ_POINT, kPromptCentre);
  EXPECT_EQ(main->activePanel, 7);
  DinRequest* req = ui->WaitFor(DIN_REQ_POINT, kPromptCentre);
  ASSERT_NE(req->rubber, nullptr);
  EXPECT_EQ(RubberListSteps(req->rubber)[1].radius, 100000);
  // The test plays the panel's part: it writes the new radius to the class page, then sends the
  // answer an accepted value would send.
  PdlSetCircleR(PDL_Get_PdlClass(), 250000);
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kPromptCentre);
  // The request is fetched again because the earlier one has been answered and its rubber
  // replaced.
  req = ui->WaitFor(DIN_REQ_POINT, kPromptCentre);
  ASSERT_NE(req->rubber, nullptr);
  EXPECT_EQ(RubberListSteps(req->rubber)[1].radius, 250000);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const QNFigRec& c = lines[0].rec;
  EXPECT_EQ(c.kind, kFigKindArcCcw);
  // A circle is stored as an arc whose two ends coincide, at the centre's x plus the radius:
  // 500000 + 250000 = 750000.
  EXPECT_TRUE(Ends(c, {750000, 0}, {750000, 0}));
  EXPECT_EQ(c.p.centre.x, 500000);
}

TEST_F(FigPlaceCmd, ATwoPointArcAsksTheRadiusAgainWhenItIsBelowHalfTheChord) {
  ui->MenuRaw(40160);
  Wait(DIN_REQ_FROM_TO, kPromptArc2);
  // The chord is 200000 units, or 2 mm, so the radius must be at least 1 mm. The 0.5 below is
  // refused and the 2.0 accepted.
  ui->Points({{0, 0}, {200000, 0}});
  Wait(DIN_REQ_REAL, kPromptRadius);
  auto* io = static_cast<FloatIORec*>(ui->WaitFor(DIN_REQ_REAL, kPromptRadius)->items);
  EXPECT_DOUBLE_EQ(io->minimum, 0.01);
  EXPECT_DOUBLE_EQ(io->maximum, 2000.0);
  ui->Real(0.5);
  Wait(DIN_REQ_REAL, kPromptRadius);
  ASSERT_EQ(Beeps().size(), 1u);
  io = static_cast<FloatIORec*>(ui->WaitFor(DIN_REQ_REAL, kPromptRadius)->items);
  // The repeated question carries limits of its own, 0.001 to 500, and not the 0.01 to 2000 of the
  // first one.
  EXPECT_DOUBLE_EQ(io->minimum, 0.001);
  EXPECT_DOUBLE_EQ(io->maximum, 500.0);
  ui->Real(2.0);
  Wait(DIN_REQ_FROM_TO, kPromptArc2);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const QNFigRec& a = lines[0].rec;
  EXPECT_EQ(a.kind, kFigKindArcCcw);
  EXPECT_TRUE(Ends(a, {0, 0}, {200000, 0}));
  EXPECT_EQ(a.p.centre.x, 100000);
  // With radius and chord both 2 mm, this is the 60 degree arc bulging below the chord.
  EXPECT_GT(a.p.centre.y, 0) << "the centre lies left of the chord";
}

TEST_F(FigPlaceCmd, AThreePointArcOfCollinearPointsBeepsAndPlacesNothing) {
  ui->MenuRaw(40161);
  Wait(DIN_REQ_THREE_POINTS, kPromptArc3);
  // The points are start, end and a point in between. Here the third lies on the chord, so no
  // circle passes through all three.
  ui->Points({{0, 0}, {200000, 0}, {100000, 0}});
  Wait(DIN_REQ_THREE_POINTS, kPromptArc3);
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Points({{0, 0}, {200000, 0}, {100000, -100000}});
  Wait(DIN_REQ_THREE_POINTS, kPromptArc3);
  // Beeps() goes on counting through the test, so a total still at 1 means the second try was
  // accepted quietly.
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The arc is a half circle of radius 100000 around (100000, 0). Going from the left end through
  // the bottom to the right end is counter-clockwise.
  EXPECT_EQ(lines[0].rec.kind, kFigKindArcCcw) << "through the middle point below the chord";
}

// ---- Rectangle and oval ------------------------------------------------------------

TEST_F(FigPlaceCmd, ARectangleAddsItsFourSidesAndATooNarrowOneNothingSilently) {
  ui->MenuRaw(40067);
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptSecond);
  ui->Points({{999, 500000}});
  // The width of 999 is one unit too small. The command stays at the second point, as a single
  // line does, but without a beep.
  Wait(DIN_REQ_POINT, kPromptSecond);
  EXPECT_TRUE(Beeps().empty());
  EXPECT_EQ(WorkCount(), 0);
  ui->Points({{1000000, 500000}});
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // The first corner is repeated at the end, so that side 3 can be compared with c[i + 1] as the
  // others are.
  const FmtXY c[5] = {{0, 0}, {1000000, 0}, {1000000, 500000}, {0, 500000}, {0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Ends(lines[i].rec, c[i], c[i + 1])) << i;
}

TEST_F(FigPlaceCmd, BackAfterARectangleTakesAllFourSides) {
  ui->MenuRaw(40067);
  Wait(DIN_REQ_POINT, kPromptFirst);
  for (int32_t x : {0, 2000000}) {
    ui->Points({{x, 0}});
    Wait(DIN_REQ_POINT, kPromptSecond);
    ui->Points({{x + 1000000, 500000}});
    Wait(DIN_REQ_POINT, kPromptFirst);
  }
  EXPECT_EQ(WorkCount(), 8);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptFirst);
  // One back takes the whole figure: 8 sides become 4, never 7.
  EXPECT_EQ(WorkCount(), 4);
  ui->Space();
  Ended();
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(FigPlaceCmd, AnOvalIsItsTwoSidesAndTwoEndArcs) {
  PdlSetOvalWidth(PDL_Get_PdlClass(), 100000);
  ui->MenuRaw(40073);
  Wait(DIN_REQ_POINT, kPromptFirst);
  EXPECT_EQ(main->activePanel, 12);
  ui->Points({{0, 1000000}});
  Wait(DIN_REQ_POINT_BASE, kPromptSecond);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Space();
  Ended();
  const auto e = Lines();
  ASSERT_EQ(e.size(), 4u);
  // The stored width is the distance from the axis to a side, so 100000 puts the sides at x 100000
  // and -100000. Both run upwards from y 0, although the points were given from top to bottom.
  EXPECT_TRUE(Ends(e[0].rec, {100000, 0}, {100000, 1000000}));
  EXPECT_TRUE(Ends(e[1].rec, {-100000, 0}, {-100000, 1000000}));
  EXPECT_EQ(e[2].rec.kind, kFigKindArcCcw);
  // Both end arcs run counter-clockwise, so the bottom one goes from left to right and the top one
  // from right to left. With the ends swapped they would bulge into the oval.
  EXPECT_TRUE(Ends(e[2].rec, {-100000, 0}, {100000, 0}));
  EXPECT_EQ(e[2].rec.p.centre.y, 0);
  EXPECT_TRUE(Ends(e[3].rec, {100000, 1000000}, {-100000, 1000000}));
  EXPECT_EQ(e[3].rec.p.centre.y, 1000000);
}

// ---- Rubber builders ------------------------------------------------------------

TEST_F(FigPlaceCmd, TheChainRubbersWidthIsHalfTheLineWidthAndTheMargin) {
  LineRow(5)->width = 11;
  struct Case {
    int wide;
    double margin;
    int32_t half;
  };
  // Half of width 11 is 5 in whole units, and a margin of 0.5 mm adds 50000, giving 50005. With
  // wide at 0 the result is 0, even with a margin of 1.0.
  for (const Case& c : {Case{0, 1.0, 0}, Case{1, 0.0, 5}, Case{1, 0.5, 50005}}) {
    RubberList* r = PdlMakeChainRubber(ctx, nullptr, c.wide, c.margin);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->halfWidth, c.half) << c.wide << " " << c.margin;
    EXPECT_EQ(r->stepCount, 0);
    EXPECT_EQ(r->colour, RUBBER_COLOUR_WHITE);
    RubberList* end = PdlMakeMakeupEndRubber(ctx, r, c.wide, c.margin, 7, 8);  // frees r
    ASSERT_NE(end, nullptr);
    // The half width is worked out from the same arguments again, and r may no longer be read at
    // this point.
    EXPECT_EQ(end->halfWidth, c.half);
    ASSERT_EQ(end->stepCount, 2);
    const RubberStep* s = RubberListSteps(end);
    EXPECT_EQ(s[0].kind, RUBBER_REL_LINE);
    EXPECT_EQ(s[0].x, 0);
    EXPECT_EQ(s[1].kind, RUBBER_LINE);
    EXPECT_EQ(s[1].x, 7);
    EXPECT_EQ(s[1].y, 8);
    RubberListFree(nullptr, end, "test");
  }
}

// ---- Continuous line ---------------------------------------------------------------

struct FigChainCmd : FigPlaceCmd {
  void SetUp() override {
    FigPlaceCmd::SetUp();
    // With two designated levels a repeated point simply switches to the other one. A third level
    // would bring up the choice dialog.
    Designate({1, 2});
  }
  void Start() {
    ui->MenuRaw(40061);
    // A chain waits for its first point as DIN_REQ_POINT and for each later one as
    // DIN_REQ_POINT_LOCK, which tells a fresh start from a chain under way.
    Wait(DIN_REQ_POINT, kPromptChain);
    EXPECT_EQ(main->activePanel, 73);
  }
  void Click(FmtXY p) {
    ui->Points({{p.x, p.y}});
    // A refused point ends in the same request as an accepted one, so callers must check beeps or
    // the work list to tell them apart.
    Wait(DIN_REQ_POINT_LOCK, kPromptChain);
  }
  std::vector<int16_t> WorkKinds() {
    // The kinds are copied out under the lock, so the comparison can run after the command thread
    // is free to change the list again.
    std::lock_guard hold(PdlWorkLock());
    std::vector<int16_t> out;
    PdlWorkForEach(PdlWorkGet(), [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
      out.push_back(r.kind);
      return true;
    });
    return out;
  }
};

TEST_F(FigChainCmd, TheFirstPointAgainChangesLevelTheLastPointAgainPlacesAViaAndBackRestoresTheLevel) {
  Start();
  Click({0, 0});
  Click({0, 0});  // the chain's first point again: level 2, no via
  EXPECT_EQ(ActiveLevel(), 2);
  EXPECT_TRUE(WorkKinds().empty());
  Click({1000000, 0});
  Click({1000000, 0});  // the last point again: a via, and level 1
  EXPECT_EQ(ActiveLevel(), 1);
  EXPECT_EQ(WorkKinds(), (std::vector<int16_t>{kFigKindLine, kFigKindVia}));
  Click({1000000, 0});  // a third time
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  ui->Back();  // the via taken back: the line's level again
  Wait(DIN_REQ_POINT_LOCK, kPromptChain);
  EXPECT_EQ(ActiveLevel(), 2);
  EXPECT_EQ(WorkKinds(), (std::vector<int16_t>{kFigKindLine}));
  Click({1000000, 0});  // the via again
  // The via switched to level 1 again, so this second line belongs there while the first stays on
  // level 2.
  Click({1000000, 1000000});
  ui->Space();  // the chain is registered; a new one may start
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Space();
  Ended();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, 2);
  EXPECT_TRUE(Ends(lines[0].rec, {0, 0}, {1000000, 0}));
  EXPECT_EQ(lines[0].rec.phNet, 0) << "the continuous line writes 0 and 0";
  EXPECT_EQ(lines[1].level, 1);
  const auto vias = Vias2();
  // The via was placed twice and taken back once, so one is registered.
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].rec.tableNo, 5);
  EXPECT_EQ(vias[0].rec.p.pos.x, 1000000);
}

TEST_F(FigChainCmd, WithAutoLockABendAddsTwoLinesThatOneBackRemoves) {
  // The switch is set before the command starts, so it already holds for the first point.
  PanelSet(FigValues(), fig_values::kAutoLock, 1);
  Start();
  Click({0, 0});
  DinRequest* top = ui->WaitFor(DIN_REQ_POINT_LOCK, kPromptChain);
  ASSERT_NE(top, nullptr);
  // A bend whose second line would be too short adds nothing, not even its first line.
  DIN_AddItem(top, 1000000, 500, 1000000, 500, 0, 0, 1000000, 0, 3);
  ui->Answer(DIN_ANS_INPUT, 0, nullptr);
  Wait(DIN_REQ_POINT_LOCK, kPromptChain);
  // The lock point (1000000, 0) makes a good first line, but the second would be 500 units long.
  // Both lengths are judged before either line is added.
  EXPECT_EQ(WorkCount(), 0);
  EXPECT_EQ(Beeps().size(), 1u);
  top = ui->WaitFor(DIN_REQ_POINT_LOCK, kPromptChain);
  DIN_AddItem(top, 1000000, 500000, 1000000, 500000, 0, 0, 500000, 0, 3);  // locked at (500000, 0)
  ui->Answer(DIN_ANS_INPUT, 0, nullptr);
  Wait(DIN_REQ_POINT_LOCK, kPromptChain);
  // The bend gives (0, 0) to (500000, 0), then on to (1000000, 500000), and the chain continues
  // from there.
  EXPECT_EQ(WorkCount(), 2);
  top = ui->WaitFor(DIN_REQ_POINT_LOCK, kPromptChain);
  EXPECT_EQ(top->baseX, 1000000);
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kPromptChain);
  EXPECT_EQ(WorkCount(), 0);
  top = ui->WaitFor(DIN_REQ_POINT_LOCK, kPromptChain);
  EXPECT_EQ(top->baseX, 0) << "the chain goes on from the start of what was taken back";
  // With no lines left, a back gives up the chain's first point, and the next one ends the
  // command.
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Back();
  Ended();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FigChainCmd, AViaWithoutAPadOnTheNewLevelIsRefusedAndTheOldLevelComesBack) {
  // SetUp designated levels 1 and 2. Level 2 is cleared so that the repeated point has to go to
  // level 4.
  TLV_ClearLevStatus(DDM_Open_LevelTable(ctx), 2, 0x8000FFFF);
  Designate({1, 4});  // the via row has no pad on level 4
  Start();
  Click({0, 0});
  Click({1000000, 0});
  // Clearing the calls here makes the box and the beep counted below belong to the refused via.
  ui->ClearCalls();
  tolva::test::MsgBoxScript::Expect("フラッシュの設定がないので接続できません。");
  Click({1000000, 0});
  // The level is 1 again after the refusal, so the next line would not land on a level the chain
  // has no connection to.
  EXPECT_EQ(ActiveLevel(), 1);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "フラッシュの設定がないので接続できません。");
  EXPECT_EQ(boxes[0].caption, "警　告");
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(WorkKinds(), (std::vector<int16_t>{kFigKindLine}));
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Space();
  Ended();
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Vias2().empty());
}

TEST_F(FigChainCmd, MoreThanTwoDesignatedLevelsAskTheChoiceAndCancellingChangesNothing) {
  Designate({1, 2, 4});
  static int asked = 0;
  static int16_t answer = 0;
  asked = 0;
  // The dialog's window, answered here: the choice makes its level active.
  LevelChoiceSetWindow([](plat::Hwnd, int, int) {
    ++asked;
    if (answer) TLV_SetActiveLevel(TLV_Get_TlvClass(), answer);
    return answer ? 1 : 0;
  });
  Start();
  Click({0, 0});
  Click({1000000, 0});
  // An answer of 0 is a cancel: no level is made active and the via is not placed.
  answer = 0;
  Click({1000000, 0});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ActiveLevel(), 1);
  EXPECT_EQ(WorkKinds(), (std::vector<int16_t>{kFigKindLine}));
  answer = 2;
  // The cancelled click left the chain's last point in place, so the same point asks the question
  // again.
  Click({1000000, 0});
  EXPECT_EQ(ActiveLevel(), 2);
  EXPECT_EQ(WorkKinds(), (std::vector<int16_t>{kFigKindLine, kFigKindVia}));
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptChain);
  ui->Space();
  Ended();
  // The hook is removed so that later tests do not get this lambda for their dialog.
  LevelChoiceSetWindow(nullptr);
}

TEST_F(FigChainCmd, AFinishWithNothingPlacedEndsAndATerminateRegistersTheChain) {
  Start();
  Click({0, 0});
  ui->Space();  // one point only: the command ends
  Ended();
  Start();
  Click({0, 0});
  Click({1000000, 0});
  int running = 0;
  // A chain can be closed while it waits for its next point, unlike a single line at its second
  // point, and what was placed so far is registered.
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(WorkCount(), -1);
  ui->MenuRaw(40060);
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Back();
  Ended();
}

// ---- A commit that cannot insert everything ------------------------------------------

TEST_F(FigPlaceCmd, ACommitThatCannotInsertAnElementBeepsAndKeepsWhatWasInserted) {
  Line(1, {0, 5000000}, {1000000, 5000000});  // level 1 has its page already
  ui->MenuRaw(40060);
  Wait(DIN_REQ_POINT, kPromptFirst);
  for (int16_t level : {1, 7}) {
    // The active level is changed while the command waits for a first point; each line takes the
    // level active when it is placed. Level 1 comes first, so one insert succeeds before the other
    // fails.
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), level);
    ui->Points({{0, level * 100000}});
    Wait(DIN_REQ_POINT_BASE, kPromptSecond);
    ui->Points({{1000000, level * 100000}});
    Wait(DIN_REQ_POINT, kPromptFirst);
  }
  DAM_TestFailAfter(kDamFailCreate, 0);  // level 7 would need a new page
  tolva::test::MsgBoxScript::AllowAll();  // the store's own "full" box
  ui->Space();
  Ended();
  // The failure hook is turned off as soon as the command has ended, so it cannot reach later page
  // creations.
  DAM_TestFailAfter(kDamFailCreate, -1);
  const auto beeps = Beeps();
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].a, int(plat::MB_ICONERROR));
  const auto lines = Lines();
  // The two are the line drawn before the command and the one placed on level 1; the line for
  // level 7 is lost, with a single beep.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].level, 1);
  EXPECT_EQ(lines[1].rec.u.ends.y1, 100000) << "the line that could be inserted stays";
}

}  // namespace
