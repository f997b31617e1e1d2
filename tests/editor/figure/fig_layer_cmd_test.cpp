// The layer change and the corner offset through the command thread: the
// chain moved to the swap level with the VIAs its free ends need and taken
// back, a refused analysis, and the corner marks built outside an outline,
// waiting in the work list, registered or rolled back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "editor/figure/fig_class.h"
#include "editor/figure/fig_layer_cmd.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Drives the layer change and the corner offset through menu, points, clicks, finish and back, and
// checks the design after each step. The commands run on their own thread, so a test waits for the
// next prompt, by the numbers here, before it looks at records, work list or reports. The layer
// change alters the design at once and can be taken back. The offset's marks wait in the work list
// until the next accepted pick, a finish or a No to the undo question registers them, or a Yes
// drops them.
constexpr int kLayerFrom = 44, kLayerTo = 45, kConfirm = 8, kOffsetPick = 58, kUndo = 24, kRoot = 1;
constexpr int kLayerMenu = 40064, kOffsetMenu = 40077;

// The direction counts: a segment and its reverse are not equal, so the expected values also fix
// which end comes first.
struct Seg {
  FmtXY a, b;
  bool operator==(const Seg& o) const { return a.x == o.a.x && a.y == o.a.y && b.x == o.b.x && b.y == o.b.y; }
};
std::ostream& operator<<(std::ostream& o, const Seg& s) {
  return o << "(" << s.a.x << "," << s.a.y << ")-(" << s.b.x << "," << s.b.y << ")";
}

struct FigLayerCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tables2_test::Put<int16_t>(Level(1), 32, 2);  // levels 1 and 2 swap
    tables2_test::Put<int16_t>(Level(2), 32, 1);
  }
  void TearDown() override {
    tolva::test::MsgBoxScript::Clear();
    FigCommandFixture::TearDown();
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  static Seg Ends(const QNFigRec& r) { return {{r.u.ends.x1, r.u.ends.y1}, {r.u.ends.x2, r.u.ends.y2}}; }
  // The live lines on the level, by their ends.
  std::vector<Seg> On(int16_t level) {
    std::vector<Seg> out;
    for (const Found& f : Lines())
      if (f.level == level) out.push_back(Ends(f.rec));
    return out;
  }
  // The elements of the work list, by their ends (arcs with their kind).
  static std::vector<QNFigRec> Work() {
    // The command thread changes this list too, so the lock is held for the whole walk and copies
    // are handed out; nothing points into the list afterwards.
    std::vector<QNFigRec> out;
    std::lock_guard hold(PdlWorkLock());
    PdlWorkForEach(PdlWorkGet(), [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
      out.push_back(r);
      return true;
    });
    return out;
  }
  static int Count(const std::vector<TzmcReport>& reports, int op, uint32_t code) {
    int n = 0;
    for (const TzmcReport& r : reports) n += r.operation == op && r.dataCode == code;
    return n;
  }
  // No wait after the second point, since the outcome differs: the confirmation for a chain, the
  // second prompt again for a bad pick, the start prompt after a refused via.
  void PickChain(FmtXY from, FmtXY to) {
    ui->MenuRaw(kLayerMenu);
    Wait(DIN_REQ_POINT, kLayerFrom);
    ui->Points({{from.x, from.y}});
    Wait(DIN_REQ_POINT, kLayerTo);
    ui->Points({{to.x, to.y}});
  }
};

TEST_F(FigLayerCmd, ASingleLineStandsOnTheSwapLevelAndBackReturnsIt) {
  Line(1, {0, 0}, {1000000, 0});
  PickChain({500000, 0}, {500000, 0});  // the same line twice: a chain of that line
  Wait(DIN_REQ_CLICK, kConfirm);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Lines()[0].rec.status & kMarkHighlighted);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused at the confirmation";
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLayerFrom);
  const Seg line{{0, 0}, {1000000, 0}};
  EXPECT_EQ(On(1), std::vector<Seg>{});
  EXPECT_EQ(On(2), std::vector<Seg>{line});
  EXPECT_EQ(Lines()[0].rec.status & (kMarkHighlighted | kMarkSelected), 0u);
  EXPECT_TRUE(Vias2().empty()) << "no VIA where nothing else ends";
  // A move to another level is a new line registered there and the old one deleted, so one of each
  // is expected, closed by the redraw notice.
  auto reports = TZMC_TestTakeReports();
  EXPECT_EQ(Count(reports, kTzmcRegister, kPageCodeFigLinePage), 1);
  EXPECT_EQ(Count(reports, kTzmcDelete, kPageCodeFigLinePage), 1);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().operation, kTzmcUpdate);
  EXPECT_EQ(reports.back().dataCode, 0u) << "the redraw notice";

  ui->Back();  // takes the change back without asking
  Wait(DIN_REQ_POINT, kLayerFrom);
  EXPECT_EQ(On(1), std::vector<Seg>{line});
  EXPECT_EQ(On(2), std::vector<Seg>{});
  ui->Back();  // nothing left to take back: the command ends
  Ended();
  EXPECT_EQ(On(1), std::vector<Seg>{line});
}

TEST_F(FigLayerCmd, TheTakeBackReturnsTheLineToItsLevelWhereTheSwapLevelsDoNotPairBack) {
  // A take back that swapped once more would go from level 2 to 3. Ending on level 1 shows that it
  // restores the old level instead.
  tables2_test::Put<int16_t>(Level(2), 32, 3);  // 1 goes to 2, but 2 to 3
  Line(1, {0, 0}, {1000000, 0});
  PickChain({500000, 0}, {500000, 0});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLayerFrom);
  EXPECT_EQ(On(2).size(), 1u);
  ui->Back();
  Wait(DIN_REQ_POINT, kLayerFrom);
  EXPECT_EQ(On(1).size(), 1u);
  EXPECT_TRUE(On(3).empty());
  ui->Back();
  Ended();
}

TEST_F(FigLayerCmd, AChainEndMeetingAnotherLineGetsAViaAndTheTakeBackRemovesIt) {
  // a and b form the chain; c goes on from b's far end, nothing from a's.
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {2000000, 0});
  Line(1, {2000000, 0}, {2000000, 1000000});
  PickChain({500000, 0}, {1500000, 0});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLayerFrom);
  // The joint at (1000000, 0) moves as a whole and needs no via. At (2000000, 0) the chain is now
  // on level 2 while c stays on level 1, so a via joins them there.
  EXPECT_EQ(On(2), (std::vector<Seg>{{{0, 0}, {1000000, 0}}, {{1000000, 0}, {2000000, 0}}}));
  EXPECT_EQ(On(1), (std::vector<Seg>{{{2000000, 0}, {2000000, 1000000}}}));
  const auto vias = Vias2();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].rec.p.pos.x, 2000000);
  EXPECT_EQ(vias[0].rec.p.pos.y, 0);
  ui->Back();
  Wait(DIN_REQ_POINT, kLayerFrom);
  EXPECT_EQ(On(1).size(), 3u);
  EXPECT_TRUE(On(2).empty());
  EXPECT_TRUE(Vias2().empty());
  ui->Space();
  Ended();
}

TEST_F(FigLayerCmd, APickThatDoesNotMakeAChainBeepsAndAsksAgain) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {3000000, 0}, {4000000, 0});     // not connected
  Line(2, {1000000, 0}, {2000000, 0});     // connected, on another level
  PickChain({500000, 0}, {3500000, 0});
  Wait(DIN_REQ_POINT, kLayerTo);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONINFORMATION));
  // This line touches the first one, but the pick looks just on the chain's level. The beep count
  // runs on from the first bad pick, hence 2.
  ui->Points({{1500000, 0}});  // the other level's line is not caught
  Wait(DIN_REQ_POINT, kLayerTo);
  EXPECT_EQ(Beeps().size(), 2u);
  ui->Back();  // back to the start prompt
  Wait(DIN_REQ_POINT, kLayerFrom);
  ui->Back();
  Ended();
  EXPECT_EQ(On(1).size(), 2u);
}

TEST_F(FigLayerCmd, ARefusedViaReleasesTheChainAndAsksForTheStartAgain) {
  // The swap level 3 has no pad of the active via: the designer says no.
  tables2_test::Put<int16_t>(Level(1), 32, 3);
  Line(1, {0, 0}, {1000000, 0});
  // This line stays behind at the chain's end, which calls for a via and so brings up the question
  // about the missing pad.
  Line(1, {1000000, 0}, {1000000, 1000000});
  tolva::test::MsgBoxScript::Expect("フラッシュの設定がありません", plat::IDNO);
  PickChain({500000, 0}, {500000, 0});
  Wait(DIN_REQ_POINT, kLayerFrom);
  EXPECT_EQ(On(1).size(), 2u);
  for (const Found& f : Lines()) EXPECT_EQ(f.rec.status & (kMarkHighlighted | kMarkSelected), 0u);
  EXPECT_TRUE(Vias2().empty());
  ui->Back();
  Ended();
}

// ---- Corner offset --------------------------------------------------------------------

struct FigCOffsetCmd : FigLayerCmd {
  // The expected marks come from these two numbers: they stand off by half the width, 20000 / 2 =
  // 10000, and straight ones are 200000 long.
  void SetUp() override {
    FigLayerCmd::SetUp();
    LineRow(5)->width = 20000;  // 0.2 mm
    PdlSetCOffset(PDL_Get_PdlClass(), 200000);  // 2 mm
  }
  void Start() {
    ui->MenuRaw(kOffsetMenu);
    Wait(DIN_REQ_POINT, kOffsetPick);
  }
  // The same prompt follows an accepted and a refused pick, so this wait does not tell them apart;
  // tests that care count the beeps. It does not fit a third pick, which leads straight to the
  // confirmation.
  void Pick(FmtXY at) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_POINT, kOffsetPick);
  }
  // Two picks, finish, yes.
  void Build(FmtXY first, FmtXY second) {
    Pick(first);
    Pick(second);
    ui->Space();
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kOffsetPick);
  }
  static std::vector<Seg> WorkSegs() {
    std::vector<Seg> out;
    for (const QNFigRec& r : Work()) out.push_back(Ends(r));
    return out;
  }
};

TEST_F(FigCOffsetCmd, TwoLinesAtARightAngleGetMarksOutsideThatWaitAndCanBeRolledBack) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Start();
  EXPECT_EQ(main->activePanel, 18);
  // The outer corner is (1000000 + 10000, 0 - 10000) = (1010000, -10000). From there each mark
  // runs 200000 back along its line: to x = 810000 on the first, to y = 190000 on the second.
  const std::vector<Seg> marks{{{810000, -10000}, {1010000, -10000}}, {{1010000, -10000}, {1010000, 190000}}};
  Build({500000, 0}, {1000000, 500000});
  EXPECT_EQ(WorkSegs(), marks);
  EXPECT_EQ(Lines().size(), 2u) << "not registered yet";
  for (const Found& f : Lines()) EXPECT_EQ(f.rec.status & (kMarkHighlighted | kMarkSelected), 0u);

  // With marks waiting, back asks before it drops them instead of ending the command.
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Space();  // finish and back do not answer the question
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kOffsetPick);
  EXPECT_TRUE(Work().empty());
  EXPECT_EQ(Lines().size(), 2u);

  Build({500000, 0}, {1000000, 500000});
  TZMC_TestTakeReports();
  Pick({500000, 0});  // the next accepted pick registers what waits
  EXPECT_TRUE(Work().empty());
  // The two drawn lines come first, so the registered marks are at 2 and 3, in the order they had
  // in the work list.
  std::vector<Seg> all = On(1);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ((std::vector<Seg>{all[2], all[3]}), marks);
  EXPECT_EQ(Count(TZMC_TestTakeReports(), kTzmcRegister, kPageCodeFigLinePage), 2);
  ui->Back();  // drops the pick
  Wait(DIN_REQ_POINT, kOffsetPick);
  ui->Back();  // nothing waits: the command ends
  Ended();
  EXPECT_EQ(On(1).size(), 4u);
}

TEST_F(FigCOffsetCmd, ANoToTheUndoQuestionRegistersAndEnds) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Start();
  Build({500000, 0}, {1000000, 500000});
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(false);
  Ended();
  // Two lines drawn and two marks: No means keep, so the marks are registered before the command
  // ends.
  EXPECT_EQ(On(1).size(), 4u);
}

TEST_F(FigCOffsetCmd, ALineFollowedByItselfReversedIsJoinedByAHalfCircle) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {0, 0});
  Start();
  // The second click at the point takes the other line. The first starts
  // where the second ends, so both are turned: the run goes out to (0, 0)
  // and back.
  Build({500000, 0}, {500000, 0});
  // Turned, the run comes in along y = 0 to (0, 0) and goes out again. Its outer sides are y =
  // 10000 and y = -10000, and no corner joins them, so a half circle of radius 10000 about (0, 0)
  // closes the gap, counterclockwise through (-10000, 0).
  const auto work = Work();
  ASSERT_EQ(work.size(), 3u);
  EXPECT_EQ(Ends(work[0]), (Seg{{200000, 10000}, {0, 10000}}));
  EXPECT_EQ(Ends(work[1]), (Seg{{0, -10000}, {200000, -10000}}));
  EXPECT_EQ(work[2].kind, kFigKindArcCcw);
  EXPECT_EQ(Ends(work[2]), (Seg{{0, 10000}, {0, -10000}}));
  EXPECT_EQ(work[2].p.centre.x, 0);
  EXPECT_EQ(work[2].p.centre.y, 0);
  EXPECT_EQ(work[2].length, 10000);
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kOffsetPick);
  ui->Back();
  Ended();
}

TEST_F(FigCOffsetCmd, AnArcAtTheEndKeepsItsLengthAndGrowsOutward) {
  Line(1, {0, 0}, {1000000, 0});
  QNFigRec arc{};  // counterclockwise about (1000000, 500000) round the right
  // Start, end, centre and radius are all given and have to agree: both ends lie 500000 from
  // (1000000, 500000).
  FmtXY s{1000000, 0}, e{1000000, 1000000}, m{}, c{1000000, 500000};
  int32_t r = 500000;
  ASSERT_EQ(PDL_MakeNewQNArc(kFigKindArcCcw, &arc, 5, -1, -1, -1, kPdlArcGiven, &s, &e, &m, &c, &r), 0);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(1, &arc, &page), nullptr);
  Start();
  Build({500000, 0}, {1500000, 500000});
  const auto work = Work();
  ASSERT_EQ(work.size(), 2u);
  // The arc leaves the line without a corner, so the line's mark ends at x = 1000000. The arc's
  // mark is not cut to 200000: its radius grows by 10000 to 510000, which puts its ends at 500000
  // - 510000 = -10000 and 500000 + 510000 = 1010000.
  EXPECT_EQ(Ends(work[0]), (Seg{{800000, -10000}, {1000000, -10000}}));
  EXPECT_EQ(work[1].kind, kFigKindArcCcw);
  EXPECT_EQ(Ends(work[1]), (Seg{{1000000, -10000}, {1000000, 1010000}}));
  EXPECT_EQ(work[1].length, 510000);
  // Finish with marks waiting registers them without a question and ends.
  ui->Space();
  Ended();
  EXPECT_EQ(On(1).size(), 4u);
}

TEST_F(FigCOffsetCmd, MarksShorterThanTheMinimumLineLengthAreNotBuilt) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  PdlSetCOffset(PDL_Get_PdlClass(), 500);  // below the minimum of 1000
  Start();
  Build({500000, 0}, {1000000, 500000});
  EXPECT_TRUE(Work().empty());
  ui->Back();  // nothing waits: the command ends
  Ended();
  EXPECT_EQ(On(1).size(), 2u);
}

TEST_F(FigCOffsetCmd, PicksThatCannotBeOffsetBeep) {
  // make adds the element that is refused beside a common first line; second is the point where it
  // is picked.
  struct Case {
    const char* what;
    std::function<void(FigCOffsetCmd&)> make;
    FmtXY second;
  };
  const Case cases[] = {
      {"a full circle",
       [](FigCOffsetCmd&) {
         QNFigRec arc{};
         FmtXY s{1000000, 0}, e{1000000, 0}, m{}, c{1500000, 0};
         int32_t r = 500000;
         PDL_MakeNewQNArc(kFigKindArcCcw, &arc, 5, -1, -1, -1, kPdlArcGiven, &s, &e, &m, &c, &r);
         DataPH* page = nullptr;
         PDL_InsertNewData(1, &arc, &page);
       },
       {2000000, 0}},
      {"a line with tapers",
       [](FigCOffsetCmd& t) {
         t.Line(1, {1000000, 0}, {1000000, 1000000});
         // Naming a taper page is enough to have the line refused; no taper record is made, and
         // the field is cleared again after the case.
         t.Find(t.Lines().back().rec.elementNo)->taperPage = DAMPageNo{1} << kDamCodeBits;
       },
       {1000000, 500000}},
      {"a line away from the first", [](FigCOffsetCmd& t) { t.Line(1, {1000000, 100}, {1000000, 1000000}); },
       {1000000, 500000}},
      {"a line on another level", [](FigCOffsetCmd& t) { t.Line(2, {1000000, 0}, {1000000, 1000000}); },
       {1000000, 500000}},
  };
  for (const Case& c : cases) {
    Line(1, {0, 0}, {1000000, 0});
    c.make(*this);
    Start();
    Pick({500000, 0});
    // The beeps add up over the cases, so each one compares with the count before its second pick.
    const size_t beeps = Beeps().size();
    Pick(c.second);
    ASSERT_EQ(Beeps().size(), beeps + 1) << c.what;
    EXPECT_EQ(Beeps().back().a, int(plat::MB_ICONINFORMATION)) << c.what;
    ui->Back();  // drops the first pick
    Wait(DIN_REQ_POINT, kOffsetPick);
    ui->Back();
    Ended();
    EXPECT_TRUE(Work().empty()) << c.what;
    for (const Found& f : Lines()) {  // out of the next case's way
      QNFigRec* r = Find(f.rec.elementNo);
      r->status |= kFigDeleted;
      r->taperPage = DAMPageNo{};
    }
  }
}

TEST_F(FigCOffsetCmd, ASecondPickAtTheFirstsStartTurnsTheFirstInTheDesignAndSaysSo) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  Line(1, {0, 0}, {0, 1000000});
  Start();
  Pick({500000, 0});
  TZMC_TestTakeReports();
  Pick({0, 500000});
  // Both lines start at (0, 0). For the run to reach the second line's start, the first has to end
  // there, so it is turned in the stored design right at the pick and sent as one update with its
  // whole record.
  EXPECT_EQ(Ends(*Find(a)), (Seg{{1000000, 0}, {0, 0}}));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].elementNo, a);
  ASSERT_EQ(reports[0].payload.size(), sizeof(QNFigRec));
  QNFigRec sent{};
  std::memcpy(&sent, reports[0].payload.data(), sizeof sent);
  EXPECT_EQ(Ends(sent), (Seg{{1000000, 0}, {0, 0}}));
  ui->Space();
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kOffsetPick);
  EXPECT_TRUE(Work().empty());
  ui->Space();
  Ended();
}

TEST_F(FigCOffsetCmd, ThreePicksAskAtOnceAndWithoutAWidthNothingIsBuilt) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Line(1, {1000000, 1000000}, {0, 1000000});
  LineRow(5)->width = 0;
  Start();
  Pick({500000, 0});
  Pick({1000000, 500000});
  ui->Points({{500000, 1000000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  for (const Found& f : Lines()) EXPECT_TRUE(f.rec.status & kMarkHighlighted);
  tolva::test::MsgBoxScript::Expect("アクティブラインにサイズを設定をしてください");
  // The confirmation came up even with width 0; after the Yes a message box appears instead of
  // marks, the highlights go and the pick prompt returns.
  ui->Click(true);
  Wait(DIN_REQ_POINT, kOffsetPick);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Cｵﾌｾｯﾄ");
  EXPECT_TRUE(Work().empty());
  for (const Found& f : Lines()) EXPECT_EQ(f.rec.status & (kMarkHighlighted | kMarkSelected), 0u);
  ui->Back();
  Ended();
}

TEST_F(FigCOffsetCmd, TheRubberRunsFromTheFirstPickThroughTheCursorToTheSecond) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Start();
  Pick({500000, 0});
  DinRequest* top = ui->WaitFor(DIN_REQ_POINT, kOffsetPick);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->rubber, nullptr);
  // One pick gives two steps: a move to the pick point and a line to the cursor. The second pick
  // adds a third, a line on to its own point (1000000, 500000).
  ASSERT_EQ(top->rubber->stepCount, 2);
  EXPECT_EQ(RubberListSteps(top->rubber)[0].kind, RUBBER_MOVE);
  EXPECT_EQ(RubberListSteps(top->rubber)[0].x, 500000);
  EXPECT_EQ(RubberListSteps(top->rubber)[1].kind, RUBBER_REL_LINE);
  Pick({1000000, 500000});
  top = ui->WaitFor(DIN_REQ_POINT, kOffsetPick);
  ASSERT_EQ(top->rubber->stepCount, 3);
  EXPECT_EQ(RubberListSteps(top->rubber)[2].kind, RUBBER_LINE);
  EXPECT_EQ(RubberListSteps(top->rubber)[2].x, 1000000);
  EXPECT_EQ(RubberListSteps(top->rubber)[2].y, 500000);
  ui->Space();
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(false);
  // A No releases the picks, and the rubber goes with them.
  top = ui->WaitFor(DIN_REQ_POINT, kOffsetPick);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->rubber, nullptr);
  ui->Back();
  Ended();
}

}  // namespace
