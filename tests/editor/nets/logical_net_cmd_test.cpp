// The logical net display through the command thread: the picker at the
// start, picks in the view, the panel's answers and the continue switch.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/nets/logical_net_display.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_string.h"
#include "editor/common/net_disp_panel.h"
#include "editor/common/net_name_dialog.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/panel_proc.h"
#include "tests/editor/nets/panel_controls_stub.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
constexpr int32_t kOther = 6;
constexpr int kPrompt = 103;

struct LogicalNetCmd : tolva::test::RouteCmdFixture {
  int pickerRuns = 0;
  std::string pickerChoice;  // empty: cancelled
  SigStringData* line = nullptr;

  void SetUp() override {
    RouteCmdFixture::SetUp();
    SigStore(Settings().autoScale, 0);
    NetDispPanel_SetContinue(0);
    NetDispPanel_SetAutoScale(0);
    NetNameDlg_SetRunner([this](NetNameList* list) {
      ++pickerRuns;
      if (pickerChoice.empty()) return 0;
      std::strcpy(list->selected, pickerChoice.c_str());
      return 1;
    });
    Pin({0, 0});
    Pin({40000, 0});
    Rats({0, 0}, {40000, 0});
    line = Str({{0, 0}, {0, -20000}});
    std::strcpy(NetGrpFind(ctx, kNet)->netName, "GND");
    Pin({-40000, 30000}, kOther);  // its part pin names no net
    Rats({0, 30000}, {40000, 30000}, kOther);
    NetGrpFind(ctx, kOther)->netName[0] = 'M';
  }
  void TearDown() override {
    NetNameDlg_SetRunner(nullptr);
    {
      LtrbRect box{};
      DDM_LogicalNetDisp_SetSelect(ctx, 0, 0, &box);  // the continue switch may have left a highlight
    }
    RouteCmdFixture::TearDown();
  }
  void Start() {
    ui->MenuRaw(40387);
    Wait(DIN_REQ_POINT, kPrompt);
  }
  void Click(FmtXY p) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPrompt);
  }
  bool LineMarked() { return (SigStringPoint(line, 0)->marks & kLgDispPointBit) != 0; }
  bool RatsMarked(int32_t net) {
    bool any = false;
    ForEachLiveRats(ctx, NetGrpFind(ctx, net), [&](const ::Rats& r) { any = any || (r.status & kLgDispSigBit); });
    return any;
  }
  size_t Boxes() { return ui->Calls(PortCall::kViewMessageBox).size(); }
};

TEST_F(LogicalNetCmd, APickedLineHighlightsItsNetAndOtherPicksTellOrDoNothing) {
  Start();
  EXPECT_EQ(pickerRuns, 1) << "the start runs the picker";
  EXPECT_FALSE(LineMarked()) << "the picker was cancelled";

  Click({0, -10000});  // on the line of GND
  EXPECT_TRUE(LineMarked());
  EXPECT_TRUE(RatsMarked(kNet));
  EXPECT_FALSE(RatsMarked(kOther));
  EXPECT_EQ(NetDispPanel_NetName(), "GND");

  MsgBoxScript::Expect("指定されたデータは論理ネットを持ちません。");
  Click({-40000, 30000});  // a pin without a net
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox)[0].caption, "論理ネット表示");
  EXPECT_TRUE(LineMarked()) << "the message changes nothing";

  Click({90000, -40000});  // nothing there
  EXPECT_EQ(Boxes(), 1u);
  EXPECT_TRUE(LineMarked());
  EXPECT_EQ(NetDispPanel_NetName(), "GND");

  ui->Space();  // continue off: the end takes the highlight down
  Ended();
  EXPECT_FALSE(LineMarked());
  EXPECT_FALSE(RatsMarked(kNet));
  EXPECT_EQ(NetDispPanel_NetName(), "");
}

TEST_F(LogicalNetCmd, ThePickerAndThePanelChooseByNameAndBackClearsWithoutContinue) {
  pickerChoice = "GND";
  Start();
  EXPECT_TRUE(LineMarked()) << "the picker's net is highlighted";
  EXPECT_EQ(NetDispPanel_NetName(), "GND");

  ui->Back();  // continue off: cleared, the command goes on
  Wait(DIN_REQ_POINT, kPrompt);
  EXPECT_FALSE(LineMarked());
  EXPECT_EQ(NetDispPanel_NetName(), "");

  int32_t other = kOther;
  ui->Answer(DIN_ANS_PANEL, kNetDispPick, &other);
  Wait(DIN_REQ_POINT, kPrompt);
  EXPECT_TRUE(RatsMarked(kOther));
  EXPECT_FALSE(LineMarked());
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Ended();
  EXPECT_FALSE(RatsMarked(kOther));
}

// The start's picker cancelled keeps the knowledge of a highlight a former
// run left, so the next pick takes it down.
TEST_F(LogicalNetCmd, WithContinueTheHighlightOutlivesTheCommandUntilTheNextPick) {
  NetDispPanel_SetContinue(1);
  Start();
  Click({0, -10000});
  ui->Back();  // continue on: the command ends, the highlight stays
  Ended();
  EXPECT_TRUE(LineMarked());

  Start();
  int32_t other = kOther;
  ui->Answer(DIN_ANS_PANEL, kNetDispPick, &other);
  Wait(DIN_REQ_POINT, kPrompt);
  EXPECT_TRUE(RatsMarked(kOther));
  EXPECT_FALSE(LineMarked()) << "the old net's highlight went with the next pick";
  ui->Space();
  Ended();
  EXPECT_TRUE(RatsMarked(kOther));
}

TEST_F(LogicalNetCmd, ThePanelsButtonAnswersTheNetOrTellsOfAnUnknownName) {
  Start();
  std::unique_ptr<PanelProc> panel = NetDispPanelProc();
  tolva::test::PanelControlsStub c;
  pickerChoice = "NOSUCH";
  MsgBoxScript::Expect("指定された論理ネット名を持つデータは存在しません。");
  panel->Command(c, kNetDispPick, kPanelClicked);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "論理ネット表示");
  EXPECT_FALSE(LineMarked());
  EXPECT_EQ(NetDispPanel_NetName(), "");

  // A known name: the panel names it and answers; the command highlights it.
  pickerChoice = "GND";
  panel->Command(c, kNetDispPick, kPanelClicked);
  EXPECT_EQ(NetDispPanel_NetName(), "GND");
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return LineMarked(); }));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DIN_IsWaitArmed(); }));
  ui->Space();
  Ended();
}

}  // namespace
