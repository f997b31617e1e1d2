// The Gerber output from the menu in the running program: ガーバーデータ作成
// runs through the main window's dialog-command dispatch; the output dialog
// (a stand-in until its window exists) is answered by its test hook, which
// chooses level 1 for the first file and starts a run as the dialog's
// confirm button does. The file and its summary lie beside the design, the
// end box names the summary, "GB.INI" is rewritten and the design is not
// changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/options_dialogs.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

std::string Read(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

int g_dialogs = 0;

GbOutDialogAnswer ChooseLevelOneAndRun(GbOutParam* param) {
  ++g_dialogs;
  param->files[0].levels[0] = 1;
  param->sets->sets[0].recordLen = 0;
  return {1, 0};  // one run from inside the dialog, then closed with ｷｬﾝｾﾙ
}

TEST(ProgramGerberOut, TheMenuWritesTheFileAndItsSummary) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  const std::string summary = plat::WindowsPath(tolva::test::TempDir()) + "board.gbs";
  MsgBoxScript::Expect("ガーバーデータ作成 正常終了しました\n出力結果の詳細はｻﾏﾘｰﾌｧｲﾙ[" +
                       plat::DisplayPath(summary) + "]を参照して下さい");
  DLG_GBOutSetTestHook(ChooseLevelOneAndRun);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_TRUE(editor.MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int runResult = DLG_GBOutLastRunResult();
  DLG_GBOutSetTestHook(nullptr);
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_EQ(runResult, 1);
  EXPECT_EQ(Read(tolva::test::TempDir() + "board.G01"), "*G17*G90*G71*G75*G01X0000000Y0000000D02*M00*");
  const std::string gbs = plat::FromSjis(Read(tolva::test::TempDir() + "board.gbs"));
  EXPECT_EQ(gbs.rfind("処理ファイル名 [board]\r\n", 0), 0u) << gbs;
  EXPECT_NE(gbs.find("出力ファイル名 [" + plat::FromSjis(plat::WindowsPath(tolva::test::TempDir())) + "board.G01]"),
            std::string::npos);
  EXPECT_NE(gbs.find("  出力レベル\r\n         1 "), std::string::npos);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "確認");
  const std::string tqp = Read(plat::NativePath(ProgramFolder()) + "GB.INI");
  EXPECT_EQ(tqp.rfind("%hpp:", 0), 0u);
  EXPECT_NE(tqp.find("board.gbp\n%hpl:"), std::string::npos);
  EXPECT_NE(tqp.find("board.gbl\n"), std::string::npos);
  // The design is only read.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

}  // namespace
