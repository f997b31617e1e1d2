// The automatic void command through the command thread on a small void
// design: the pick, the confirmation record, the run with its progress box,
// status and reports, the messages of the engine's codes, the operation back
// and what a second pick or a cancelled dialog leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/nets/auto_void_confirm_model.h"
#include "editor/planes/planes_commands.h"
#include "editor/planes/void_cmd_common.h"
#include "editor/shell/option_panels.h"
#include "platform/sjis.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/editor/edit/command_thread_fixture.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
using namespace void_passes_test;

constexpr int kMenu = 40238, kPromptPick = 6, kPromptBack = 24, kRoot = 1;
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

// The real engine without the owner window (the stand-in's view is no
// window whose parent could be disabled).
VoidOpeBack* EngineWithoutOwner(plat::Hwnd, DDMContext* ctx, DataPH* fill, const VoidSettings* vs, ProgressPort* port,
                                int* code) {
  return DDM_AutoVoid(nullptr, ctx, fill, vs, port, code);
}

struct AutoVoidCmd : tolva::test::CommandThread<VoidDesign> {
  char panelMarks[kPanelCount] = {};
  TzmcReportRecorder recorder;
  DataPH* fill = nullptr;
  int16_t fillPage = 0;

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    ConfirmScript::shown.clear();
    ConfirmScript::answer = "1";
    AutoVoidConfirm_SetWindow(ConfirmScript::Run, ConfirmScript::Centre);
    VoidPanelParam& p = main->panels.planes.autoVoid;
    for (double& c : p.clearances) c = -1;
    p.clearances[1] = 0.2;  // VIAs
    p.maxFigures = 10000;
    std::memcpy(p.netName, "\x90\xDD\x92\xE8\x82\xC8\x82\xB5", 9);  // 設定なし
    DataPH* levels = DDM_Open_LevelTable(ctx);
    SetLevelName(kFillLevel, "INNER");
    SetLevelName(5, "OUTPUT");
    TLV_SetActiveLevel(levels, 5);
    fill = BoardFill();
    fillPage = dam_GetPageNo(fill);
    FigVia(3, kViaWithPad, 1000000, 1000000);
    TZMC_TestSetElementCounter(500);
    TZMC_TestTakeReports();
    VoidCmdEngine engine;
    engine.autoVoid = EngineWithoutOwner;
    VoidCmd_SetEngineForTest(&engine);
  }
  void TearDown() override {
    AutoVoidConfirm_SetWindow(nullptr, nullptr);
    VoidCmd_SetEngineForTest(nullptr);
    CommandThread::TearDown();
  }
  void Start() {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  void PickFill() {
    ui->Points({{0, 1000000}});  // on the fill's left side
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  DataPH* Page(int16_t n) { return dam_GetDataInPage(kKindPlanes, n); }
  // The live plane pages other than the board fill.
  std::vector<DataPH*> NewFills() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (dam_GetPageNo(p) != fillPage && !(p->status & kPageStsDeleted)) out.push_back(p);
    return out;
  }
  std::vector<unsigned char> Bytes(const DataPH* p) {
    const auto* b = static_cast<const unsigned char*>(DAM_GetPageData(const_cast<DataPH*>(p)));
    return {b, b + size_t(p->cnt) * sizeof(PzbRec)};
  }
  std::vector<std::string> StatusTexts() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kStatus)) out.push_back(plat::FromSjis(c.text));
    return out;
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
};

TEST_F(AutoVoidCmd, APickConfirmedVoidsOntoTheActiveLevelAndBackRestoresTheFill) {
  const std::vector<unsigned char> before = Bytes(fill);
  Start();
  PickFill();

  ASSERT_EQ(ConfirmScript::shown.size(), 1u);
  const AutoVoidConfirm& c = ConfirmScript::shown[0];
  EXPECT_STREQ(c.sourceLevel, "  2  INNER");
  EXPECT_STREQ(c.outputLevel, "  5  OUTPUT");
  EXPECT_EQ((std::pair{c.centreX, c.centreY}), (std::pair{640, 400}));

  EXPECT_NE(Page(fillPage)->status & kPageStsDeleted, 0u) << "the old fill is deleted";
  const auto made = NewFills();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dam_Get_key_of_DataPH(made[0], 1), 5) << "on the active level";
  int32_t islands = 0;
  for (int32_t i = 0; i < made[0]->cnt; ++i) islands += Recs(made[0])[i].head.kind == kPzbIslandHead;
  EXPECT_EQ(islands, 1) << "the via's clearance";
  const auto status = StatusTexts();
  EXPECT_NE(std::find(status.begin(), status.end(), " 自動ボイド処理中"), status.end());
  EXPECT_EQ(status.back(), " 塗り込みを指定してください");

  // Reports: the pick's lock, the engine's own reports once, the unlock.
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
  EXPECT_EQ(unlocks, 1);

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
  VoidCmdEngine engine;
  engine.autoVoid = FailingEngine::AutoVoid;
  VoidCmd_SetEngineForTest(&engine);
  Start();
  PickFill();
  EXPECT_EQ(FailingEngine::runs, 0);
  EXPECT_EQ(Page(fillPage)->status & 0x6000u, 0u);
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
  VoidCmdEngine engine;
  engine.autoVoid = FailingEngine::AutoVoid;
  VoidCmd_SetEngineForTest(&engine);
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
  main->panels.planes.autoVoid.maxFigures = 3;
  MsgBoxScript::Expect("構成点数が指定を超えました.\n中止します.", plat::IDOK);
  Start();
  PickFill();
  EXPECT_TRUE(NewFills().empty());
  EXPECT_EQ(Page(fillPage)->status & kPageStsDeleted, 0u);
  ui->Space();
  Ended();
}

}  // namespace
