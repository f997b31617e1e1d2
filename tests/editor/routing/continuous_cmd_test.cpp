// Continuous routing through the command thread: the start pick on a pin,
// corners, the level change at the last point, the automatic via, the end on
// a pin of the net with the route left pending, its registration when the
// next route starts, the rats line of the finish, and back.
#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"
#include "core/tables/work_list.h"
#include "editor/routing/continuous_cmd.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
constexpr int kPrompt = 21, kCorner = 12;

struct ContinuousCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    PinPair({0, 0}, {100000, 50000});
    Pin({0, 50000});  // a third pin of the net
  }
  void Start() {
    ui->MenuRaw(40053);
    Wait(DIN_REQ_POINT, kPrompt);
  }
  void Click(FmtXY p, int type = DIN_REQ_POINT_LOCK, int prompt = kPrompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  FmtXY Base() { return {DIN_TopRequest()->baseX, DIN_TopRequest()->baseY}; }
  int Registered(uint32_t code) {
    int n = 0;
    for (const TzmcReport& r : Reports()) n += r.operation == kTzmcRegister && r.dataCode == code;
    return n;
  }
};

TEST_F(ContinuousCmd, ARouteEndingOnAPinStaysPendingUntilTheNextStart) {
  Start();
  Click({0, 0});  // the pin
  Click({20000, 0});
  EXPECT_EQ(Base().x, 20000);
  EXPECT_EQ(DIN_TopRequest()->rubber->halfWidth, 0);
  // The clearance shared with the corner panels widens the band at once.
  SigStore(Settings().rubberClr, 1);
  SigStore(Settings().rubberClrMm, 0.5);
  ui->Answer(DIN_ANS_PANEL, kRouteClearanceOn, nullptr);
  Wait(DIN_REQ_POINT_LOCK, kPrompt);
  EXPECT_EQ(DIN_TopRequest()->rubber->halfWidth, 500 + 50000);
  Click({20000, 0});  // the same point: a via and the other level
  EXPECT_EQ(ActiveLevel(), 2);
  Click({100000, 50000}, DIN_REQ_POINT, kPrompt);  // on the net's pin: the route ends
  EXPECT_TRUE(Live().empty()) << "pending";
  Reports();
  const size_t beeps = Beeps().size();
  Click({90000000, 0}, DIN_REQ_POINT, kPrompt);  // nothing there: silent, but the pending route is registered
  EXPECT_EQ(Beeps().size(), beeps);
  EXPECT_GT(Registered(kPageCodeSigString), 0);
  EXPECT_EQ(Live().size(), 2u);
  EXPECT_EQ(LiveVias().size(), 1u);
  ui->Back();
  Ended();
}

TEST_F(ContinuousCmd, ALineThatCannotJoinThePreviousLevelGetsExactlyOneVia) {
  SigStore(Settings().ratsGenerate, 1);
  NetGrpData* grp = NetGrpFind(ctx, kNet);
  grp->ratsLevel = 3;
  grp->ratsLineNo = 2;
  Start();
  Click({0, 0});
  Click({20000, 0});
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);  // changed behind the route's back
  Click({20000, 20000});
  EXPECT_EQ(Base().y, 20000);
  ui->Space();  // "ラッツ発生" is on: a rats line to the nearest other pin
  Wait(DIN_REQ_POINT, kPrompt);
  const int rats = LiveRats();
  ui->Space();  // registered, and the command ends
  Ended();
  EXPECT_EQ(LiveVias().size(), 1u);
  EXPECT_EQ(LiveRats(), rats + 1);
}

TEST_F(ContinuousCmd, BackAfterTheEndOnAPinResumesTheRoute) {
  Start();
  ui->Answer(DIN_ANS_CHAR, 'X', nullptr);  // nothing at the start pick
  Wait(DIN_REQ_POINT, kPrompt);
  Click({0, 0});
  Click({50000, 0});
  Click({100000, 50000}, DIN_REQ_POINT, kPrompt);
  ui->Back();
  Wait(DIN_REQ_POINT_LOCK, kCorner);
  EXPECT_EQ(Base().x, 50000);
  ui->Space();  // with a step left the route is pending again
  Wait(DIN_REQ_POINT, kPrompt);
  ui->Back();  // resumed again, its last step taken back
  Wait(DIN_REQ_POINT_LOCK, kCorner);
  ui->Back();  // nothing routed: the net is released
  Wait(DIN_REQ_POINT, kPrompt);
  ui->Back();
  Ended();
  EXPECT_TRUE(Live().empty());
}

// The heap refusing at each step of a corner's append in turn: a check that
// cannot run refuses the corner and keeps the route; a buffer that cannot
// grow drops the route whole, with an error beep, and nothing of it is left
// taken from the heap or in the work list the view draws, and the start pick
// is asked again.
TEST_F(ContinuousCmd, ARouteTheHeapCannotGrowIsDroppedAndLeavesNothingBehind) {
  auto liveSlots = [this] {
    int32_t n = 0;
    for (int32_t k = 1; k <= WRK_GetCount(ctx); ++k) n += WRK_GetData(ctx, k) != nullptr;
    return n;
  };
  Start();
  const long blocks = MemTestLiveBlocks();
  const int32_t slots = liveSlots();
  Click({0, 0});
  Click({20000, 0});
  int dropped = 0;
  for (int32_t allowed = 0;; ++allowed) {
    ASSERT_LT(allowed, 60) << "the corner was never appended";
    SCOPED_TRACE(allowed);
    const size_t beeps = Beeps().size();
    MemTestFailAfter(allowed);
    ui->Points({{20000, 20000}});
    tolva::test::PumpEventsUntil(
        [&] { return ui->IsWaitingFor(DIN_REQ_POINT_LOCK, kPrompt) || ui->IsWaitingFor(DIN_REQ_POINT, kPrompt); });
    MemTestFailAfter(-1);
    if (ui->IsWaitingFor(DIN_REQ_POINT_LOCK, kPrompt)) {
      if (Base().y == 20000) break;
      continue;  // refused by a check: the route goes on from its last corner
    }
    ++dropped;
    EXPECT_EQ(Beeps().size(), beeps + 1);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(MemTestLiveBlocks(), blocks);
    EXPECT_EQ(liveSlots(), slots);
    Click({0, 0});
    Click({20000, 0});
  }
  EXPECT_GT(dropped, 0);
  ui->Space();
  Wait(DIN_REQ_POINT, kPrompt);
  ui->Space();
  Ended();
  EXPECT_EQ(Live().size(), 1u) << "the route made after the refusals";
}

TEST_F(ContinuousCmd, OneRoutingLevelStillAsksForAViaToTheSameLevel) {
  TLV_ClearLevStatus(DDM_Open_LevelTable(ctx), 2, 0xFFFF);
  Start();
  Click({0, 0});
  Click({20000, 0});
  Click({20000, 0});
  EXPECT_EQ(ActiveLevel(), 1);
  ui->Space();
  Wait(DIN_REQ_POINT, kPrompt);
  ui->Space();
  Ended();
  EXPECT_EQ(LiveVias().size(), 1u);
}

TEST_F(ContinuousCmd, TheRubberBandIsAsWideAsTheLinePlusTheClearanceWhenShown) {
  RubberList* thin = SigStringRubber(ctx, nullptr, 0, 0.5);
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(thin->halfWidth, 0);
  EXPECT_EQ(thin->stepCount, 0);
  RubberList* wide = SigStringRubber(ctx, thin, 1, 0.5);  // the old band freed
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->halfWidth, 500 + 50000);  // line row 1: 1000 wide
  RubberListFree(nullptr, wide, "");
}

// Line row 3 has no width. The warning comes at the start and at each start
// pick; the question on each line until it is declined, then never again.
TEST_F(ContinuousCmd, ADeclinedZeroSizeQuestionStaysOff) {
  tLL_SetActiveLTblNo(DDM_Open_LineLineTable(ctx), 3);
  tolva::test::MsgBoxScript::Expect("サイズゼロのラインが指定されています", plat::IDOK);
  tolva::test::MsgBoxScript::Expect("サイズゼロのラインが指定されています", plat::IDOK);
  tolva::test::MsgBoxScript::Expect("ワーニング表示を続けますか", plat::IDNO);
  Start();
  Click({0, 0});
  Click({20000, 0});
  Click({40000, 0});
  ui->Space();
  Wait(DIN_REQ_POINT, kPrompt);
  ui->Space();
  Ended();
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 3u);
  tolva::test::MsgBoxScript::Clear();
}

}  // namespace
