// The check's progress box in the running program: "DRC設定" from the menu
// runs the check on the command thread, and what the run sends reaches the
// box on the UI thread: the kinds, the layer in work, the finished steps and
// the status line; the run ends the box.
#include <gtest/gtest.h>

#include <string>

#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_pages.h"
#include "dialogs/options/drc_doing_dialog.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_setting.h"
#include "platform/paths.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// Two traces of different nets crossing on level 1.
bool BuildBoard(DDMContext* ctx) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;
  b.SetClearance(1, 17, 17, rt_board::kClearance);
  for (int32_t net : {1, 2}) {
    const std::string name = "N" + std::to_string(net);
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0));
  }
  b.AddString(1, 1, {{5 * kMm, 10 * kMm}, {15 * kMm, 10 * kMm}});
  b.AddString(2, 1, {{10 * kMm, 5 * kMm}, {10 * kMm, 15 * kMm}});
  DRCParam* param = b.Param();
  param->flags = kDrcRoutingParts | kDrcCross | kDrcCommonLevel;
  param->commonErrorLevel = param->netCompareErrorLevel = 3;
  param->errorLine = 1;
  param->errorMax = 1000;
  ENV_SetDrcParamDisp(ctx, 0);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetCenter(env, FmtXY{10 * kMm, 10 * kMm});
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "cross");
  ENV_SetPCBpathfile(env, &design);
  return true;
}

int Confirm(plat::Hwnd, const DRCParam*) { return 0; }
int List(plat::Hwnd) { return 1; }
constexpr DrcSettingUi kScripted{&Confirm, &List};
int Options(DDMContext*) { return 3; }  // "実行"

TEST(ProgramDrcProgress, TheRunOnTheCommandThreadFillsTheBoxAndEndsIt) {
  ASSERT_TRUE(MakeWorkFile(&BuildBoard));
  auto editor = std::make_unique<Editor>();
  ASSERT_TRUE(editor->Started());
  editor->Settle();
  DLG_DrcSetTestHook(&Options);
  DrcSetting_SetUi(&kScripted);
  MsgBoxScript::AllowAll(plat::IDNO);  // no result list after the run
  ASSERT_TRUE(editor->MenuId(40246));
  ASSERT_TRUE(editor->WaitIdle(60000));

  // The box is gone; what it showed last stays in its model until the next run.
  EXPECT_EQ(zev::DrcDoingBoxScreen().Dialog(), nullptr);
  EXPECT_FALSE(zev::DrcDoingBoxModel().IsOpen());
  EXPECT_EQ(DRCDOING_IsCancel(), 0);
  const zev::DrcDoingView v = zev::DrcDoingBoxModel().View();
  EXPECT_TRUE(v.selected[0]) << "wiring and parts";
  EXPECT_FALSE(v.selected[1] || v.selected[2] || v.selected[3] || v.selected[4]);
  EXPECT_EQ(v.running, 0);
  EXPECT_EQ(v.status, "”未配線ピンをエラーにしない”ＯＦＦ");
  EXPECT_EQ(v.done, v.total) << "the last layer of the run was shown";
  EXPECT_FALSE(v.layer.empty());
  ASSERT_GE(v.lines.size(), 2u);
  EXPECT_EQ(v.lines.back(), "  ");
  bool started = false;
  for (const std::string& line : v.lines) started = started || line.find("ＤＲＣ開始") != std::string::npos;
  EXPECT_TRUE(started);

  editor.reset();
  DLG_DrcSetTestHook(nullptr);
  DrcSetting_SetUi(nullptr);
}

}  // namespace
