// Parallel move through the command thread: a segment picked and moved
// with its neighbours, the refusals that leave the pick step, the undo
// question, the panel's mode change, and the multi-line move with the
// real-time check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/figures/work_area.h"
#include "core/editops/realtime_check.h"
#include "core/editops/sig_route_settings.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/shell/din_internal.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::Points;
constexpr int kPromptPick = 33, kPromptDest = 10, kPromptBack = 24;

struct ParallelMoveCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
    SigStore(Settings().parallelMulti, 0);
    TZMC_TestSetMemberList(2);  // the releases report to the members
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // the default: one member, this one
    RouteCmdFixture::TearDown();
    tolva::test::MsgBoxScript::Clear();
  }
  // One string of the net: a bend down at each end of the middle segment.
  void Staple() { Str({{0, -20000}, {0, 0}, {40000, 0}, {40000, -20000}}); }
  Points OnlyLive() {
    auto live = Live();
    return live.size() == 1 ? PointsOf(live[0]) : Points{};
  }
  void Start() {
    ui->MenuRaw(40365);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const tolva::test::PortCall& b : ui->Calls(tolva::test::PortCall::kViewMessageBox)) out.push_back(b.text);
    return out;
  }
};

TEST_F(ParallelMoveCmd, ASegmentMovesWithItsNeighboursAndBackAsksToUndo) {
  Staple();
  Start();
  Reports();
  ui->Points({{20000, 0}});
  Wait(DIN_REQ_POINT, kPromptDest);
  ui->Points({{20000, 10000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, 10000}, {40000, 10000}, {40000, -20000}}));
  for (const SigStringData* s : Live()) EXPECT_EQ(SigStringPoint(s, 1)->marks & 0x6, 0) << "no marks left";

  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused during the question";
  ui->Click(true);  // "Y": back where it was
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, 0}, {40000, 0}, {40000, -20000}}));

  Reports();
  ui->Back();  // no last move now: the command ends
  Ended();
  // The string is released with its record.
  const auto released = Reports();
  EXPECT_TRUE(std::any_of(released.begin(), released.end(), [](const TzmcReport& r) {
    return r.operation == kTzmcUpdate && r.dataCode == kPageCodeSigString;
  }));
}

TEST_F(ParallelMoveCmd, NoToTheQuestionKeepsTheMoveAndTheNextBackEnds) {
  Staple();
  Start();
  ui->Points({{20000, 0}});
  Wait(DIN_REQ_POINT, kPromptDest);
  ui->Points({{20000, -5000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, -5000}, {40000, -5000}, {40000, -20000}}));
  ui->Back();
  Ended();
}

// Back after a move gives the selection condition up, and so does the "Y"
// that follows: it must be freed once, and the command goes on picking.
TEST_F(ParallelMoveCmd, UndoAfterBackFreesTheConditionOnceAndPicksGoOn) {
  Staple();
  Start();
  for (int round = 0; round < 2; ++round) {
    ui->Points({{20000, 0}});
    Wait(DIN_REQ_POINT, kPromptDest);
    ui->Points({{20000, 10000}});
    Wait(DIN_REQ_POINT, kPromptPick);
    ui->Back();
    Wait(DIN_REQ_CLICK, kPromptBack);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, 0}, {40000, 0}, {40000, -20000}}));
  ui->Space();
  Ended();
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty()) << "no heap complaint";
  EXPECT_TRUE(ui->Calls(tolva::test::PortCall::kMessageBox).empty());
}

TEST_F(ParallelMoveCmd, RefusedPicksAndDestinationsLeaveTheDesign) {
  struct Case {
    const char* name;
    bool pin;          // a pin at the segment's first end
    FmtXY dest;        // the destination for the pick at (20000, 0)
    const char* text;  // the box shown, or null
  };
  const Case cases[] = {
      {"end on a pin", true, {}, nullptr},
      {"outside the work area", false, {20000, kWorkAreaLimit + 1000}, "作業エリアを超えます。"},
      {"shorter than the minimum", false, {20000, -19500}, "ライン長が指定値未満になるものがあります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Staple();
    if (c.pin) Pin({0, 0});
    Start();
    ui->Points({{20000, 0}});
    if (c.pin) {
      Wait(DIN_REQ_POINT, kPromptPick);
      EXPECT_EQ(DIN_TopRequest()->step, 1);
    } else {
      Wait(DIN_REQ_POINT, kPromptDest);
      ui->Points({{c.dest.x, c.dest.y}});
      Wait(DIN_REQ_POINT, kPromptPick);
      const auto boxes = Boxes();
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.back(), c.text);
    }
    EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, 0}, {40000, 0}, {40000, -20000}}));
    ui->Back();
    Ended();
  }
}

TEST_F(ParallelMoveCmd, APanelChangeAtThePickRestartsInTheOtherMode) {
  Staple();
  Start();
  SigStore(Settings().parallelMulti, 1);  // as the panel stores it
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(DIN_TopRequest()->step, 0) << "the multi-line pick";
  // A pick line across the middle segment moves it.
  ui->Points({{20000, 5000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Points({{20000, -5000}});
  Wait(DIN_REQ_POINT, kPromptDest);
  ui->Points({{20000, 5000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(DIN_TopRequest()->step, 0);
  EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, 10000}, {40000, 10000}, {40000, -20000}}));
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(OnlyLive(), (Points{{0, -20000}, {0, 0}, {40000, 0}, {40000, -20000}}));
  ui->Space();
  Ended();
}

TEST_F(ParallelMoveCmd, APickLineAcrossTwoSegmentsOfOneNetDoesNothing) {
  Staple();
  Str({{0, -40000}, {0, -30000}, {40000, -30000}, {40000, -40000}});
  SigStore(Settings().parallelMulti, 1);
  Start();
  ui->Points({{20000, 5000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Points({{20000, -35000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(DIN_TopRequest()->step, 1) << "still the pick line's second point";
  ui->Space();
  Ended();
}

// The real-time check's board: nets 1 and 3 each with a picked segment and
// bends, nets 2 and 4 lying where the moved segments go.
struct ParallelMoveRtCmd : tolva::test::CommandThread<rt_board::BoardDesign> {
  static constexpr int32_t kMm = 100000;
  char panelMarks[kPanelCount] = {};
  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    tolva::test::MsgBoxScript::AllowAll();
    SigStore(main->panels.sigRoute.parallelMulti, 1);
    SigStore(main->panels.sigRoute.routeMode, kSigRouteModeDrc);
    board.AddString(1, 1, {{0, -kMm}, {0, 0}, {kMm, 0}, {kMm, -kMm}});
    board.AddString(3, 1, {{0, -5 * kMm}, {0, -4 * kMm}, {kMm, -4 * kMm}, {kMm, -5 * kMm}});
    board.AddString(2, 1, {{kMm / 5, kMm + kMm / 5}, {kMm * 4 / 5, kMm + kMm / 5}});
    board.AddString(4, 1, {{kMm / 5, -3 * kMm + kMm / 5}, {kMm * 4 / 5, -3 * kMm + kMm / 5}});
  }
  void TearDown() override {
    CommandThread::TearDown();
    tolva::test::MsgBoxScript::Clear();
  }
};

TEST_F(ParallelMoveRtCmd, AMultiLineMoveIntoOtherNetsBeepsOnce) {
  ui->MenuRaw(40365);
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Points({{kMm / 10, kMm / 2}});  // beside nets 2 and 4
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Points({{kMm / 10, -9 * kMm / 2}});
  Wait(DIN_REQ_POINT, kPromptDest);
  const size_t before = ui->Calls(tolva::test::PortCall::kBeep).size();
  ui->Points({{kMm / 10, 3 * kMm / 2}});  // both up by 1 mm
  Wait(DIN_REQ_POINT, kPromptPick);
  const auto beeps = ui->Calls(tolva::test::PortCall::kBeep);
  ASSERT_EQ(beeps.size(), before + 1) << "the first finding stops the check";
  EXPECT_EQ(beeps.back().a, int(plat::MB_ICONWARNING));
  ASSERT_NE(DDM_RT_GetErr(), nullptr);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
