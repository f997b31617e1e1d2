// The Gerber output from the menu in the running program: ガーバーデータ作成
// runs through the main window's dialog-command dispatch; the output dialog
// (a stand-in until its window exists) is answered by its test hook, which
// chooses level 1 for the first file and starts a run as the dialog's
// confirm button does. The file and its summary lie beside the design, the
// end box names the summary, "GB.INI" is rewritten and the design is not
// changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/options_dialogs.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/display/redraw_board.h"
#include "tests/editor/plot/gb_fixture.h"
#include "tests/program/every_kind_board.h"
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
  EXPECT_EQ(Read(tolva::test::TempDir() + "board.G01"), "G17*G90*G71*G75*G01X0000000Y0000000D02*M00*");
  const std::string gbs = plat::FromSjis(Read(tolva::test::TempDir() + "board.gbs"));
  EXPECT_EQ(gbs.rfind("処理ファイル名 [board]\r\n", 0), 0u) << gbs;
  // The output named as the user finds it on this machine.
  EXPECT_NE(gbs.find("出力ファイル名 [" + tolva::test::TempDir() + "board.G01]"), std::string::npos) << gbs;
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


// ---- Every element kind -------------------------------------------------------

using every_kind::EveryKind;

// One RS-274X file per copper level 1 and 2, each with its via level.
GbOutDialogAnswer TwoLevelsInRs274x(GbOutParam* param) {
  ++g_dialogs;
  GbOutSetBlock* sets = param->sets;
  sets->count = 2;
  sets->sets[0].recordLen = 0;
  sets->sets[0].fileFormat = 1;
  sets->sets[1] = sets->sets[0];
  for (int i = 0; i < 2; ++i) {
    param->files[i].levels[0] = static_cast<int16_t>(i + 1);
    param->files[i].viaLevel = static_cast<int16_t>(i + 1);
  }
  return {1, 0};
}

size_t Occurrences(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST(ProgramGerberOut, EveryElementKindIsWrittenAndGerbvReadsIt) {
  ASSERT_TRUE(MakeWorkFile(EveryKind));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::AllowAll();
  g_dialogs = 0;
  DLG_GBOutSetTestHook(TwoLevelsInRs274x);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_TRUE(editor.MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int runResult = DLG_GBOutLastRunResult();
  DLG_GBOutSetTestHook(nullptr);
  EXPECT_EQ(runResult, 1) << plat::FromSjis(Read(tolva::test::TempDir() + "board.gbs"));
  const std::string g1 = Read(tolva::test::TempDir() + "board.G01");
  const std::string g2 = Read(tolva::test::TempDir() + "board.G02");
  // Level 1: pins (D10) and signal vias (D11) flashed, lines, the arc, the
  // text's strokes and the plane's outline and hatching in D12.
  EXPECT_EQ(Occurrences(g1, "D03*"), 13u) << g1 << plat::FromSjis(Read(tolva::test::TempDir() + "board.gbs"));
  EXPECT_NE(g1.find("G03X"), std::string::npos);
  EXPECT_NE(g1.find("D12*"), std::string::npos);
  // Level 2 holds the vias' pads only on its via layer, and one figure line.
  EXPECT_EQ(Occurrences(g2, "D03*"), 3u) << g2;
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "gerbv is not installed: the reader check is skipped (tools/setup.sh installs it)";
  for (const char* name : {"board.G01", "board.G02"}) {
    const std::string out = tolva::test::TempDir() + name + ".export";
    const std::string err = tolva::test::TempDir() + name + ".stderr";
    const std::string cmd = "gerbv -x rs274x -o '" + out + "' '" + tolva::test::TempDir() + name + "' 2>'" + err +
                            "' >/dev/null";
    std::system(cmd.c_str());
    EXPECT_EQ(Read(err), "") << name;
    const std::vector<std::string> read = gb_test::GerbvElements(Read(out));
    const auto count = [&](const std::string& prefix) {
      return std::count_if(read.begin(), read.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    };
    // gerbv numbers the apertures of its export anew: elements are told by
    // kind and place.
    const bool first = std::string(name) == "board.G01";
    EXPECT_EQ(count("F "), first ? 13 : 3) << name;  // pins on level 1, vias on both
    if (first) {
      EXPECT_EQ(std::count_if(read.begin(), read.end(),
                              [](const std::string& e) {
                                return e.rfind("A ", 0) == 0 &&
                                       e.find(" 60.000 50.000 50.000 60.000 50.000 50.000") != std::string::npos;
                              }),
                1);
      EXPECT_GT(count("L "), 4);  // lines, the text's strokes, the plane
    }
  }
}

}  // namespace
