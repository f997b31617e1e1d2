// What the direct netlist edit's part delete tells the other members about
// the part it picks, on the sample board: the part is told held once and let
// go once on every way out (a declined question, a part without pins, an edit
// run to its end), and ends without its marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/parts/part_class.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/shell/din_request.h"
#include "tests/program/part_report_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

struct DirectEditPartReports : SamplePartSteps {
  void SetUp() override {
    Open("R1", OtherElements::kCounted);
    r = NetEditPanel_Rec();
    r->pickMode = 1;
    r->log = 0;
    ASSERT_TRUE(ed().MenuId(40283));
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Settle();
    r->ratsLevel = sample_board::kTopLevel;
    r->ratsLineNo = sample_board::kThinRow;
    TZMC_TestTakeReports();
    pad = sample_board::PinPosition(sample_board::kParts[1], 1);
  }
  void TearDown() override {
    r->pickMode = 0;
    MsgBoxScript::AllowAll();
    SamplePartSteps::TearDown();
  }
  // The reports about the part's record made by a click on its pad.
  std::vector<std::string> PartHolds() {
    std::vector<std::string> told;
    port().Reset();
    ed().Click(ed().Pixel(pad.x, pad.y));
    EXPECT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Settle();
    for (const TzmcReport& t : TZMC_TestTakeReports())
      if (t.dataCode == kPageCodeSymbol && t.elementNo == part)
        told.push_back(t.operation == kTzmcLock ? "lock" : t.operation == kTzmcUnlock ? "unlock" : "update");
    return told;
  }
  NetEditPanelRec* r = nullptr;
  FmtXY pad{};
};

const std::vector<std::string> kOnceHeldOnceLetGo = {"lock", "unlock"};

TEST_F(DirectEditPartReports, ADeclinedQuestionLetsThePartGoOnce) {
  MsgBoxScript::Expect("アサイン R1 の全ピンから論理ネット情報を削除します。", plat::IDCANCEL);
  EXPECT_EQ(PartHolds(), kOnceHeldOnceLetGo);
  EXPECT_EQ(Marks(), 0u);
}

TEST_F(DirectEditPartReports, APartWithoutPinsIsLetGoAfterItsMessage) {
  // Its pin page emptied: the edit has no pin to take out of a net.
  DataPH* pins = nullptr;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (PdpSymRecord(p)->elementNo == part) pins = PDP_GetCripSymUsePinData(p);
  ASSERT_NE(pins, nullptr);
  dam_Set_cnt_of_DataPH(pins, 0);
  MsgBoxScript::Expect("指定部品全ピンに論理ネットがありません");
  EXPECT_EQ(PartHolds(), kOnceHeldOnceLetGo);
  EXPECT_EQ(Marks(), 0u);
}

TEST_F(DirectEditPartReports, AnEditRunToItsEndLetsThePartGoOnce) {
  MsgBoxScript::Expect("アサイン R1 の全ピンから論理ネット情報を削除します。");
  MsgBoxScript::Expect("実行すると元に戻すことができませんが、よろしいですか？");
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDCANCEL);
  EXPECT_EQ(PartHolds(), kOnceHeldOnceLetGo);
  EXPECT_EQ(Marks(), 0u);
}

}  // namespace
