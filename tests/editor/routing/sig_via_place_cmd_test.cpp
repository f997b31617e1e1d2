// Signal via placement through the command thread: nothing before a net is
// chosen, the placed record with its element number and register report,
// another net for later vias only, the take-back and its question, and the
// defined-via variant's refusal without defined vias. The panel's net button
// is answered through the stand-in.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/check/realtime_port.h"
#include "core/concurrent/member_client_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_table_internal.h"
#include "editor/routing/sig_via_place_cmd.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
constexpr int32_t kOther = 6;
constexpr int kNetPrompt = 145, kCentre = 3, kBackQuestion = 24;

struct ViaPlace : tolva::test::RouteCmdFixture {
  int32_t chosen = 0;
  void SetUp() override {
    RouteCmdFixture::SetUp();
    VT_Head(Vias())->slots[0].level = 1;
    Net(kOther);
    Reports();
  }
  void ChooseNet(int32_t net, int prompt = kCentre) {
    chosen = net;
    ui->Answer(DIN_ANS_PANEL, kViaPlaceNetButton, &chosen);
    Wait(DIN_REQ_POINT, prompt);
  }
  void Click(FmtXY at, int prompt = kCentre) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_POINT, prompt);
  }
  static std::vector<TzmcReport> ViaRegisters(const std::vector<TzmcReport>& r) {
    std::vector<TzmcReport> out;
    for (const TzmcReport& x : r)
      if (x.operation == kTzmcRegister && x.dataCode == kPageCodeSigVia) out.push_back(x);
    return out;
  }
};

TEST_F(ViaPlace, ViasGoToTheChosenNetWithTheirNumbersAndReports) {
  ui->MenuRaw(40429);
  Wait(DIN_REQ_POINT, kNetPrompt);
  Click({10000, 0}, kNetPrompt);  // no net yet: nothing
  EXPECT_TRUE(LiveVias().empty());
  ChooseNet(kNet);
  Click({10000, 0});
  const auto vias = LiveVias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].length, 36);
  EXPECT_EQ(vias[0].viaNo, 1);
  EXPECT_EQ(vias[0].physNet, -1);
  EXPECT_EQ(vias[0].x, 10000);
  EXPECT_GE(vias[0].elementNo, 2000);
  const auto reg = ViaRegisters(Reports());
  ASSERT_EQ(reg.size(), 1u);
  EXPECT_EQ(reg[0].subMode, 0);
  EXPECT_EQ(reg[0].levelOrMode, kNet);
  ASSERT_EQ(reg[0].payload.size(), 36u);
  EXPECT_EQ(std::memcmp(reg[0].payload.data(), &vias[0], 36), 0);

  ChooseNet(kOther, kCentre);  // later vias only
  Click({30000, 0});
  EXPECT_EQ(LiveVias().size(), 1u);
  ASSERT_EQ(LiveVias(kOther).size(), 1u);
  EXPECT_NE(LiveVias(kOther)[0].elementNo, vias[0].elementNo);

  // Take-back: no keeps it and asks again at the next back; yes deletes it.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQuestion);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_EQ(LiveVias(kOther).size(), 1u);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQuestion);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_TRUE(LiveVias(kOther).empty());
  EXPECT_EQ(LiveVias().size(), 1u);
  ui->Back();  // nothing placed since: the end
  Ended();
  EXPECT_EQ(LiveVias().size(), 1u);
}

TEST_F(ViaPlace, FinishAtTheQuestionEndsTheCommand) {
  ui->MenuRaw(40429);
  Wait(DIN_REQ_POINT, kNetPrompt);
  ChooseNet(kNet);
  Click({10000, 0});
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQuestion);
  ui->Space();
  Ended();
  EXPECT_EQ(LiveVias().size(), 1u);
}

TEST_F(ViaPlace, DefinedViaPlacementWithoutDefinedViasEndsAtOnce) {
  ui->MenuRaw(40459);
  Ended();
  EXPECT_EQ(FUNC_StackDepth(), 1);
}

int g_checks = 0;
int CountCheck(plat::Hwnd, const DRCParam*, const DDMLHead*, int16_t, int32_t, DDMContext*) {
  ++g_checks;
  return 0;
}

struct ViaPlaceCheck : ViaPlace {
  void SetUp() override {
    ViaPlace::SetUp();
    g_checks = 0;
    drcSetRealTimeCheck(&CountCheck);
    tables2_test::Put<int32_t>(defVias, 4, 1);  // defined vias in use, the first active
    TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
    Str({{0, 0}, {20000, 0}}, 1);
  }
  void TearDown() override {
    drcSetRealTimeCheck(nullptr);
    ViaPlace::TearDown();
  }
  // Checks run while one via is placed by the command.
  int ChecksOfOnePlacement(int menu) {
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, kNetPrompt);
    ChooseNet(kNet);
    const size_t before = LiveVias().size();
    g_checks = 0;
    Click({20000, 0});
    EXPECT_EQ(LiveVias().size(), before + 1);
    ui->Space();
    Ended();
    return g_checks;
  }
};

TEST_F(ViaPlaceCheck, TheDefinedViaVariantChecksOnlyWithDrcOn) {
  SigStore(Settings().routeMode, 0);
  EXPECT_GT(ChecksOfOnePlacement(40429), 0) << "always checked";
  EXPECT_EQ(ChecksOfOnePlacement(40459), 0);
  EXPECT_GE(LiveVias().back().viaNo, 1024) << "a row of the defined via";
  SigStore(Settings().routeMode, kSigRouteModeDrc);
  EXPECT_GT(ChecksOfOnePlacement(40459), 0);
}

}  // namespace
