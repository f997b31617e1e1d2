// Make-up routing through the command thread: the pick of a rats line with
// its notices, corners, the level change at the route's end, the route to
// the far end and its commit at the next pick, hold lines, back and the
// refusals.
#include <gtest/gtest.h>

#include <array>

#include "editor/routing/level_popup.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::PortCall;
constexpr int kIdle = 13, kRoute = 12, kAskBack = 24;

struct MakeupCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    PinPair({0, 0}, {100000, 50000});
  }
  void TearDown() override {
    LevelPopupSetWindow(nullptr);
    RouteCmdFixture::TearDown();
  }
  void Start() {
    ui->MenuRaw(40051);
    Wait(DIN_REQ_POINT, kIdle);
  }
  void PickRats() {
    ui->Points({{1000, 0}});
    Wait(DIN_REQ_POINT_LOCK, kRoute);
  }
  void Corner(FmtXY p) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT_LOCK, kRoute);
  }
  FmtXY Base() { return {DIN_TopRequest()->baseX, DIN_TopRequest()->baseY}; }
  // The net notices among the reports: code, sub-mode, key.
  static std::vector<std::array<int64_t, 3>> Notices(const std::vector<TzmcReport>& r) {
    std::vector<std::array<int64_t, 3>> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == 0xF00B0 || x.dataCode == 0xF00D0) out.push_back({x.dataCode, x.subMode, x.levelOrMode});
    return out;
  }
};

TEST_F(MakeupCmd, ARouteWithALevelChangeIsCommittedByTheNextPick) {
  Start();
  PickRats();
  const auto picked = Notices(Reports());
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked[0][0], 0xF00B0);
  EXPECT_EQ(picked[1][0], 0xF00D0);
  EXPECT_EQ(picked[1][1], 1);
  EXPECT_EQ(picked[2][0], 0xF00B0);
  Corner({20000, 0});
  Corner({40000, 0});
  Corner({40000, 20000});
  EXPECT_EQ(Base().x, 40000);
  EXPECT_EQ(Base().y, 20000);
  Corner({40000, 20000});  // on the route's end: the other level and a via
  EXPECT_EQ(ActiveLevel(), 2);
  ui->Space();  // "RES" off: straight on to the far end
  Wait(DIN_REQ_POINT, kIdle);
  EXPECT_EQ(LiveRats(), 1) << "pending until committed";
  EXPECT_TRUE(LiveVias().empty());
  Reports();
  ui->Points({{90000000, 0}});  // the next pick commits, even on nothing
  Wait(DIN_REQ_POINT, kIdle);
  EXPECT_EQ(LiveRats(), 0);
  const auto strings = Live();
  ASSERT_EQ(strings.size(), 2u) << "one string on each level";
  for (const SigStringData* s : strings) EXPECT_GE(s->elementNo, 2000);
  const auto vias = LiveVias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].x, 40000);
  EXPECT_EQ(vias[0].y, 20000);
  EXPECT_GE(vias[0].elementNo, 2000);
  const auto reports = Reports();
  bool registered = false;
  for (const TzmcReport& r : reports) registered = registered || r.dataCode == kPageCodeSigString;
  EXPECT_TRUE(registered);
  const auto released = Notices(reports);
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(released.back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  ui->Back();
  Ended();
}

TEST_F(MakeupCmd, AVIAIsPlacedOnceAtTheEndAndXPlacesItToo) {
  Start();
  PickRats();
  Corner({20000, 0});
  ui->Answer(DIN_ANS_CHAR, 'x', nullptr);
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(ActiveLevel(), 2);
  const size_t beeps = Beeps().size();
  Corner({20000, 0});  // a second via at the same point
  EXPECT_EQ(Beeps().size(), beeps + 1);
  EXPECT_EQ(ActiveLevel(), 2);
  ui->Back();  // takes the via back
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(ActiveLevel(), 1);
  ui->Back();  // the line
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  ui->Back();  // nothing routed: the connection is given up
  Wait(DIN_REQ_POINT, kIdle);
  EXPECT_EQ(Notices(Reports()).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  ui->Back();  // nothing pending: the command ends without a commit
  Ended();
  EXPECT_EQ(LiveRats(), 1);
  EXPECT_TRUE(Live().empty());
}

TEST_F(MakeupCmd, FinishWithHoldLeavesAHoldLineAndBackAsksThenReopensTheRoute) {
  SigStore(Settings().routeMode, 1);  // "RES"
  Start();
  PickRats();
  Corner({20000, 0});
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);  // ignored while routing
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  ui->Space();
  Wait(DIN_REQ_POINT, kIdle);
  ui->Back();  // asked first: No keeps the finished route
  Wait(DIN_REQ_CLICK, kAskBack);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kIdle);
  ui->Back();  // Yes: the hold line goes, routing goes on from the same point
  Wait(DIN_REQ_CLICK, kAskBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT_LOCK, kRoute);
  EXPECT_EQ(Base().x, 20000);
  EXPECT_EQ(Base().y, 0);
  // The hold button does the opposite of the finish: with "RES" it routes.
  ui->Answer(DIN_ANS_PANEL, kRouteHoldButton, nullptr);
  Wait(DIN_REQ_POINT, kIdle);
  ui->Space();  // ends the command with the commit
  Ended();
  EXPECT_EQ(LiveRats(), 0);
  EXPECT_EQ(Live().size(), 1u);
}

TEST_F(MakeupCmd, TheRefusalsOfThePick) {
  // No routing level designated.
  TLV_ClearLevStatus(DDM_Open_LevelTable(ctx), 1, 0xFFFF);
  TLV_ClearLevStatus(DDM_Open_LevelTable(ctx), 2, 0xFFFF);
  tolva::test::MsgBoxScript::AllowAll();
  Start();
  ui->Points({{1000, 0}});
  Wait(DIN_REQ_POINT, kIdle);
  auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "配線レベルの指定がありません");
  EXPECT_EQ(boxes[0].caption, "警　告");
  ui->Back();
  Ended();
}

TEST_F(MakeupCmd, WithThreeLevelsTheChoiceOpensAndCancellingChangesNothing) {
  TLV_SetLevStatus(DDM_Open_LevelTable(ctx), 3, 0x80000003u);
  static int opened = 0;
  opened = 0;
  LevelPopupSetWindow([](plat::Hwnd, int, int) {
    ++opened;
    return 0;
  });
  Start();
  PickRats();
  Corner({20000, 0});
  Corner({20000, 0});
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ActiveLevel(), 1);
  ui->Space();
  Wait(DIN_REQ_POINT, kIdle);
  ui->Space();
  Ended();
  EXPECT_TRUE(LiveVias().empty());
}

}  // namespace
