// The "DRC設定" command from the menu in the running program on a small board
// of traces: two traces of different nets crossing, two running 0.05 mm apart
// under a 0.1 mm rule, and a pin of a third net 0.05 mm from a trace. The run
// finds the line conflicts and the report names them with their checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_pages.h"
#include "editor/drc/drc_setting.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;
// Centre distance of two 0.2 mm traces (or a trace and a 0.6 mm pad) with
// 0.05 mm of copper between them.
constexpr int32_t kTraceGap = rt_board::kLineWidth + 5000;
constexpr int32_t kPinGap = rt_board::kPadWidth / 2 + rt_board::kLineWidth / 2 + 5000;

bool BuildBoard(DDMContext* ctx, uint32_t flags) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;  // an ordinary clearance rule, which the check reads
  b.SetClearance(1, 17, 17, rt_board::kClearance);
  b.SetClearance(1, 17, 144, rt_board::kClearance);
  for (int32_t net : {1, 2, 3, 4}) {
    const std::string name = "N" + std::to_string(net);
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0));
  }
  // Crossing: net 1 across net 2.
  b.AddString(1, 1, {{5 * kMm, 10 * kMm}, {15 * kMm, 10 * kMm}});
  b.AddString(2, 1, {{10 * kMm, 5 * kMm}, {10 * kMm, 15 * kMm}});
  // Too close: net 3 beside net 4.
  b.AddString(3, 1, {{20 * kMm, 10 * kMm}, {30 * kMm, 10 * kMm}});
  b.AddString(4, 1, {{20 * kMm, 10 * kMm + kTraceGap}, {30 * kMm, 10 * kMm + kTraceGap}});
  // A pin of net 1 below net 3's trace.
  rt_board::AddPart(b, 25 * kMm, 10 * kMm - kPinGap, 1, 0);
  // Findings go to level 3, markers drawn with line row 1.
  DRCParam* param = b.Param();
  param->flags = flags | kDrcCommonLevel;
  param->commonErrorLevel = param->netCompareErrorLevel = 3;
  param->errorLine = 1;
  param->errorMax = 1000;
  ENV_SetDrcParamDisp(ctx, 0);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetCenter(env, FmtXY{15 * kMm, 10 * kMm});
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "traces");
  ENV_SetPCBpathfile(env, &design);
  return true;
}

int Confirm(plat::Hwnd, const DRCParam*) { return 0; }
int List(plat::Hwnd) { return 1; }
constexpr DrcSettingUi kScripted{&Confirm, &List};
int Options(DDMContext*) { return 3; }  // "実行"

std::string Report() {
  std::ifstream in(tolva::test::TempDir() + "traces.drc", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return plat::FromSjis(s.str());
}

struct ProgramDrcLines : testing::Test {
  std::unique_ptr<Editor> editor;

  void TearDown() override {
    editor.reset();
    DLG_DrcSetTestHook(nullptr);
    DrcSetting_SetUi(nullptr);
  }
  // Runs the command on a fresh board with the given check flags; the report.
  std::string Run(uint32_t flags) {
    editor.reset();
    std::remove((tolva::test::TempDir() + "traces.drc").c_str());
    EXPECT_TRUE(MakeWorkFile([flags](DDMContext* ctx) { return BuildBoard(ctx, flags); }));
    editor = std::make_unique<Editor>();
    EXPECT_TRUE(editor->Started());
    editor->Settle();
    DLG_DrcSetTestHook(&Options);
    DrcSetting_SetUi(&kScripted);
    MsgBoxScript::AllowAll(plat::IDNO);  // no result list after the run
    EXPECT_TRUE(editor->MenuId(40246));
    EXPECT_TRUE(editor->WaitIdle(60000));
    return Report();
  }
};

TEST_F(ProgramDrcLines, TheRunFindsTheLineConflictsAndTheReportNamesThem) {
  const std::string report = Run(kDrcRoutingParts | kDrcCross);
  ASSERT_NE(report.find("[ＤＲＣ開始]"), std::string::npos) << report;
  for (const char* finding : {"信号ラインと信号ラインがﾚﾍﾞﾙ1で接触0.05000mm(<0.10000mm ルール1[ライン－ライン])",
                              "ﾋﾟﾝと信号ラインがﾚﾍﾞﾙ1で接触0.05000mm(<0.10000mm ルール1[ライン－ピン])",
                              "信号ラインと信号ラインがﾚﾍﾞﾙ1でクロス"})
    EXPECT_NE(report.find(finding), std::string::npos) << finding << "\n" << report;
  EXPECT_NE(report.find("合計     3("), std::string::npos) << report;
}

// Without the cross check two crossing traces are connected: of two nets,
// that is a short, named by the two nets.
TEST_F(ProgramDrcLines, WithoutTheCrossCheckCrossingTracesOfTwoNetsAreAShort) {
  const std::string report = Run(kDrcRoutingParts);
  EXPECT_EQ(report.find("でクロス"), std::string::npos) << report;
  EXPECT_NE(report.find("で誤接続 ﾈｯﾄ N1 - N2"), std::string::npos) << report;
  EXPECT_NE(report.find("[ライン－ライン])"), std::string::npos) << report;
  EXPECT_NE(report.find("合計     3("), std::string::npos) << report;
}

}  // namespace
