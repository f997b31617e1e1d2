// The automatic void command through the command thread on a small void
// design: the pick, the confirmation record, the run with its progress box,
// status and reports, the messages of the engine's codes, the operation back
// and what a second pick or a cancelled dialog leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/planes/auto_void_confirm_model.h"
#include "tests/editor/planes/void_cmd_design.h"

namespace void_cmd_test {
namespace {

constexpr int kMenu = 40238, kPromptPick = 6, kPromptBack = 24;
constexpr uint32_t kPlaneCode = 0x44030;

// The dialog stand-in: keeps the record it was shown and answers.
struct ConfirmScript {
  static inline std::vector<AutoVoidConfirm> shown;
  static inline const char* answer = "1";
  static void Run(plat::Hwnd, AutoVoidConfirm* c) {
    shown.push_back(*c);
    std::snprintf(c->answer, sizeof c->answer, "%s", answer);
  }
  static FmtXY Centre(plat::Hwnd) { return {640, 400}; }
};

// An engine double: the code it gives, with no record.
struct FailingEngine {
  static inline int code = 0;
  static inline int runs = 0;
  static VoidOpeBack* AutoVoid(plat::Hwnd, DDMContext*, DataPH*, const VoidSettings*, ProgressPort*, int* out) {
    ++runs;
    *out = code;
    return nullptr;
  }
};

struct AutoVoidCmd : VoidCmdDesign {
  void SetUp() override {
    VoidCmdDesign::SetUp();
    ConfirmScript::shown.clear();
    ConfirmScript::answer = "1";
    AutoVoidConfirm_SetWindow(ConfirmScript::Run, ConfirmScript::Centre);
    FigVia(3, kViaWithPad, 1000000, 1000000);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    AutoVoidConfirm_SetWindow(nullptr, nullptr);
    VoidCmdDesign::TearDown();
  }
  void Start() {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  void PickFill() {
    ui->Points({{0, 1000000}});  // on the fill's left side
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  void UseFailingEngine() {
    VoidCmdEngine engine;
    engine.autoVoid = FailingEngine::AutoVoid;
    VoidCmd_SetEngineForTest(&engine);
  }
};

// The voids are cut for the fill's own level: the result stays there, and
// that level becomes the active one.
TEST_F(AutoVoidCmd, APickConfirmedVoidsOntoTheFillsOwnLevelAndBackRestoresTheFill) {
  const std::vector<unsigned char> before = Bytes(fill);
  Start();
  PickFill();

  ASSERT_EQ(ConfirmScript::shown.size(), 1u);
  const AutoVoidConfirm& c = ConfirmScript::shown[0];
  EXPECT_STREQ(c.sourceLevel, "  2  INNER");
  EXPECT_STREQ(c.outputLevel, "  2  INNER");
  EXPECT_EQ((std::pair{c.centreX, c.centreY}), (std::pair{640, 400}));

  EXPECT_NE(Page(fillPage)->status & kPageStsDeleted, 0u) << "the old fill is deleted";
  const auto made = NewFills();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dam_Get_key_of_DataPH(made[0], 1), 2) << "on the fill's level";
  EXPECT_EQ(TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)), 2);
  EXPECT_EQ(Islands(made[0]), 1) << "the via's clearance";
  const auto status = StatusTexts();
  EXPECT_NE(std::find(status.begin(), status.end(), " 自動ボイド処理中"), status.end());
  EXPECT_EQ(status.back(), " 塗り込みを指定してください");

  // Reports: the pick's lock, the engine's own reports once; the old fill's
  // delete ends its lock, so no unlock follows it.
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ((std::pair{reports.front().operation, reports.front().dataCode}), (std::pair{4, kPlaneCode}));
  int registered = 0, deleted = 0, unlocks = 0;
  for (const TzmcReport& r : reports) {
    registered += r.operation == 1 && r.dataCode == kPlaneCode;
    deleted += r.operation == 2 && r.dataCode == kPlaneCode;
    unlocks += r.operation == 5;
  }
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(unlocks, 0);

  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(false);  // No keeps the record
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(Page(fillPage)->status & kPageStsDeleted, 0u);
  EXPECT_EQ(Bytes(Page(fillPage)), before) << "the fill comes back byte for byte";
  EXPECT_TRUE(NewFills().empty());
  ui->Back();  // nothing more to take back
  Ended();
}

TEST_F(AutoVoidCmd, ASecondPickMakesTheFirstRunFinal) {
  Start();
  PickFill();
  ASSERT_EQ(NewFills().size(), 1u);
  ui->Points({{1500000, 1500000}});  // no plane there: a beep, but the run is final
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(ui->Calls(PortCall::kBeep).back().a, int(plat::MB_ICONINFORMATION));
  ui->Back();
  Ended();
  EXPECT_EQ(NewFills().size(), 1u);
  EXPECT_NE(Page(fillPage)->status & kPageStsDeleted, 0u);
}

TEST_F(AutoVoidCmd, CancelInTheDialogUnmarksThePlaneAndRunsNothing) {
  ConfirmScript::answer = "0";
  FailingEngine::runs = 0;
  UseFailingEngine();
  Start();
  PickFill();
  EXPECT_EQ(FailingEngine::runs, 0);
  EXPECT_EQ(Page(fillPage)->status & 0x6000u, 0u);
  EXPECT_EQ(TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)), 5) << "the active level stays";
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().operation, 4);
  EXPECT_EQ(reports.back().operation == 5 || reports[reports.size() - 2].operation == 5, true) << "unlocked";
  ui->Space();
  Ended();
}

TEST_F(AutoVoidCmd, EachFailureCodeIsToldAndTheFillStays) {
  const struct {
    int code;
    const char* text;
    unsigned icon;
  } cases[] = {
      {1, "構成点数が指定を超えました.\n中止します.", plat::MB_ICONINFORMATION},
      {2, "ボイドが作成できません.\nクリアランス値を広げて下さい.", plat::MB_ICONINFORMATION},
      {100, "キャンセルボタンが押されました．\n処理を中止します", plat::MB_ICONINFORMATION},
      {7, "自動ボイド処理中に不明なエラーが発生しました.\n中止します.", plat::MB_ICONERROR},
  };
  UseFailingEngine();
  const std::vector<unsigned char> before = Bytes(fill);
  Start();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code);
    FailingEngine::code = k.code;
    ui->ClearCalls();
    MsgBoxScript::Expect(k.text, plat::IDOK);
    PickFill();
    const auto boxes = ui->Calls(PortCall::kViewMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "自動ボイド");
    EXPECT_EQ(unsigned(boxes[0].a) & 0xF0u, k.icon);
    EXPECT_EQ(Bytes(Page(fillPage)), before);
    EXPECT_EQ(Page(fillPage)->status & (0x6000u | kPageStsDeleted), 0u);
  }
  ui->Back();  // no record kept: the command ends
  Ended();
}

TEST_F(AutoVoidCmd, APointTotalAboveThePanelsMaximumStopsTheRealRun) {
  Panel(false, [](VoidPanelParam& p) { p.maxFigures = 3; });
  MsgBoxScript::Expect("構成点数が指定を超えました.\n中止します.", plat::IDOK);
  Start();
  PickFill();
  EXPECT_TRUE(NewFills().empty());
  EXPECT_EQ(Page(fillPage)->status & kPageStsDeleted, 0u);
  ui->Space();
  Ended();
}

}  // namespace
}  // namespace void_cmd_test
