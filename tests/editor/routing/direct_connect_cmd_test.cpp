// Direct connect through the command thread on the via-number board: the
// VIA layer asked for, a VIA's new number with its realisation reported and
// its undo, a refused realisation, a pin of a locked net, and a design
// without defined VIAs.
#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "editor/routing/via_layer_panel.h"
#include "editor/shell/din_request.h"
#include "tests/core/tables/via_board_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/support/test_env.h"

namespace {

// kPrompt is awaited after the start and after each pick; kRoot comes with DIN_REQ_NONE once the
// command has ended.
constexpr int kPrompt = 113, kRoot = 1;
constexpr int32_t kNetNo = 1;

struct DirectCmd : tolva::test::CommandThread<via_board::ViaBoard> {
  TzmcReportRecorder recorder;
  void SetUp() override {
    CommandThread::SetUp();
    // VIAs 1 to 4 get all four of their apertures at the same size, so a test's outcome does not
    // hang on aperture dimensions.
    for (int v = 1; v <= 4; ++v)
      for (int k = 0; k < 4; ++k) SetAperture(via_board::Apt(v, k), 20000, 20000, 0, 0);
    Up();
    TZMC_TestSetMemberList(2);
    // Drops whatever the setup reported, so each test reads only what its own steps send.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    CommandThread::TearDown();
  }
  // Writes the panel record directly, without a panel answer. A test may call it between two picks
  // while the command is running, and the next pick uses the new values.
  void Layer(int32_t layer, int32_t connection, int32_t placement) {
    main->panels.viaLayer = ViaLayerPanelRec{layer, connection, placement};
  }
  // Entries start at apt[1], so words[0] lands there and apt[0] stays zero. Row({Connected(1),
  // Connected(2)}) fills apt[1] and apt[2] and leaves the rest zero. The result serves as the VIA
  // number of the added row.
  int32_t Row(std::vector<uint32_t> words) {
    QNViaTblRec row{};
    row.defViaNo = 1;
    row.drlNo = 1;
    for (size_t v = 0; v < words.size(); ++v) row.apt[v + 1] = words[v];
    return TVT_AddViaTblRec(ctx, &row);
  }
  // The two states differ both in the second argument (2 against 1) and in the aperture taken for
  // the VIA (index 1 against 0).
  uint32_t Connected(int v) { return TVT_MakeAptNo(0, 2, via_board::Apt(v, 1)); }
  uint32_t Unconnected(int v) { return TVT_MakeAptNo(0, 1, via_board::Apt(v, 0)); }
  void Start() {
    ui->MenuRaw(40361);
    Wait(DIN_REQ_POINT, kPrompt);
  }
  // Waits for the same prompt whether the pick was carried out or refused, so a return says
  // nothing about success; tests must check the VIA number, the reports or the beeps.
  void Pick(FmtXY p) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPrompt);
  }
  static std::vector<TzmcReport> Realisations(const std::vector<TzmcReport>& r) {
    std::vector<TzmcReport> out;
    for (const TzmcReport& x : r)
      if (x.operation == kTzmcRegister && x.dataCode == 0x2060) out.push_back(x);
    return out;
  }
  // Keeps the order of sending, so one comparison checks both that the lock precedes the unlock
  // and that neither is repeated.
  static std::vector<int> Notices(const std::vector<TzmcReport>& r) {
    std::vector<int> out;
    for (const TzmcReport& x : r)
      if (x.operation == kTzmcLock || x.operation == kTzmcUnlock) out.push_back(x.operation);
    return out;
  }
};

TEST_F(DirectCmd, AVIATakesItsNewNumberAndBackGivesTheOldOneBackOnce) {
  const int32_t start = Row({Unconnected(1), Unconnected(2), Unconnected(3), Unconnected(4)});
  SigVia* via = Via(kNetNo, start, 0, 0);
  Start();
  tolva::test::MsgBoxScript::Expect("ＶＩＡレイヤーを選択して下さい｡");
  // No layer has been set on the panel yet, so this pick only brings the message and must leave
  // the number as it was.
  Pick({0, 0});
  EXPECT_EQ(via->viaNo, start);
  EXPECT_TRUE(Realisations(TZMC_TestTakeReports()).empty());
  Layer(3, 1, 1);
  Pick({100, 0});
  ASSERT_GE(via->viaNo, kViaFirstGenerated);
  EXPECT_NE(via->viaNo, start);
  // Kept in a variable because taking the reports empties the record, and both filters below need
  // the same set.
  const auto reports = TZMC_TestTakeReports();
  const auto real = Realisations(reports);
  ASSERT_EQ(real.size(), 1u);
  EXPECT_EQ(real[0].subMode, 6) << "a VIA";
  EXPECT_EQ(real[0].levelOrMode, kNetNo);
  // The report carries the number from before the change, not the generated one the VIA holds by
  // now.
  EXPECT_EQ(real[0].elementNo, start);
  EXPECT_EQ((std::vector<int32_t>{real[0].values[0], real[0].values[1], real[0].values[2]}),
            (std::vector<int32_t>{3, 1, 1}));
  ASSERT_EQ(real[0].payload.size(), 8u);
  EXPECT_EQ(Notices(reports), (std::vector<int>{kTzmcLock, kTzmcUnlock}));
  ui->Back();
  Wait(DIN_REQ_POINT, kPrompt);
  EXPECT_EQ(via->viaNo, start);
  EXPECT_EQ(Notices(TZMC_TestTakeReports()), (std::vector<int>{kTzmcLock, kTzmcUnlock}))
      << "held again for the change back, released once";
  // The one change is already undone, so this second step back ends the command.
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(DirectCmd, ARefusedRealisationIsReportedAndTheVIAReleased) {
  // Both lines end on the VIA at (0, 0), one on level 1 and one on level 2, so clearing layer 2
  // would cut off the second.
  Line(kNetNo, 1, 0, 0, 9000, 0);
  Line(kNetNo, 2, 0, 0, 9000, 0);
  const int32_t start = Row({Connected(1), Connected(2)});
  SigVia* via = Via(kNetNo, start, 0, 0);
  Layer(2, 0, 1);  // clear the layer a line reaches
  Start();
  tolva::test::MsgBoxScript::Expect("配線が接続されているので処理できません｡");
  Pick({0, 0});
  EXPECT_EQ(via->viaNo, start);
  const auto reports = TZMC_TestTakeReports();
  EXPECT_EQ(Realisations(reports).size(), 1u) << "reported whatever the result";
  EXPECT_EQ(Notices(reports), (std::vector<int>{kTzmcLock, kTzmcUnlock})) << "released again";
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().operation, kTzmcUpdate) << "the release closed by the members' redraw request";
  EXPECT_EQ(reports.back().dataCode, 0u);
  ui->Back();  // nothing to undo: back ends
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(DirectCmd, APinOfALockedNetOnlyBeeps) {
  const int32_t start = Row({Connected(1), Connected(2), Connected(3), Connected(4)});
  Part({Pin(start, 0, 0, kNetNo)});
  // The group must exist before the next line, which dereferences the lookup to set the locked
  // bit.
  Net(kNetNo);
  DDM_GetNetGrpData(ctx, kNetNo)->status |= kNetGrpLocked;
  Layer(3, 1, 1);
  Start();
  const size_t beeps = ui->Calls(tolva::test::PortCall::kBeep).size();
  Pick({0, 0});
  EXPECT_EQ(ui->Calls(tolva::test::PortCall::kBeep).size(), beeps + 1);
  // Not even a lock notice goes out: the pin is turned down before anything is held or realised.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(DirectCmd, WithoutDefinedVIAsTheCommandEndsAtOnce) {
  tables2_test::Put<int32_t>(defVias, 4, 0);
  // Start() is not used here, as it would wait for a pick prompt that never comes.
  ui->MenuRaw(40361);
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_TRUE(ui->Calls(tolva::test::PortCall::kViewMessageBox).empty());
}

}  // namespace
