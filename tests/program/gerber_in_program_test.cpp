// The Gerber input from the menu in the running program: ガーバーデータＩＮ
// runs through the main window's dialog-command dispatch; the input dialog
// (a stand-in until its window exists) is answered by its test hook, which
// registers one file beside the design on level 3 and presses the execute
// button once, then leaves with cancel. The lines and the arc are created
// on level 3, the end box names the summary, the view shows them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "dialogs/options/options_dialogs.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// D10 is the aperture of line row 1.
bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1)->dCode = 10;
  tolva::test::SetLineAperture(ctx, 1, 1);
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

int g_dialogs = 0;

GbOutDialogAnswer RegisterOnLevelThree(GbInParam* param) {
  ++g_dialogs;
  GbInSet& s = param->sets->sets[0];
  std::strcpy(s.fileName, "BOARD.G01");
  s.level = 3;
  param->sets->count = 1;
  param->fileCount = 1;
  return {1, 0};  // one run from inside the dialog, then closed with cancel
}

TEST(ProgramGerberIn, TheMenuReadsTheFileOntoItsLevel) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::ofstream(tolva::test::TempDir() + "BOARD.G01", std::ios::binary)
      << "%FSLAX34Y34*%\nG54D10*\nX0Y0D02*\nX100000Y0D01*\nX100000Y100000D01*\n"
         "G03X0Y100000I-50000J0D01*\nM02*\n";
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const QImage before = editor.DrawnDesign();
  MsgBoxScript::Clear();
  const std::string summary = plat::WindowsPath(tolva::test::TempDir()) + "board.gis";
  MsgBoxScript::Expect("ガーバーイン 正常終了しました\n出力結果の詳細はｻﾏﾘｰﾌｧｲﾙ[" + plat::DisplayPath(summary) +
                       "]を参照して下さい");
  DLG_GBInSetTestHook(RegisterOnLevelThree);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40291));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBInLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int runResult = DLG_GBInLastRunResult();
  // The run repaints the whole view (the rest are the boxes and windows
  // that closed over it) and leaves nothing marked.
  EXPECT_EQ(port.wholes.load(), 4);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  DLG_GBInSetTestHook(nullptr);
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_EQ(runResult, 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "確認");

  std::vector<int16_t> kinds;
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(ReportRuns(reports), (std::vector<std::string>{"1@147472*3", "3@0"}))
      << "the registered lines closed by the members' redraw request";
  for (const TzmcReport& r : reports) {
    if (r.operation != kTzmcRegister) continue;
    EXPECT_EQ(r.dataCode, kPageCodeFigLinePage);
    EXPECT_EQ(r.levelOrMode, 3);
    QNFigRec f;
    ASSERT_GE(r.payload.size(), sizeof f);
    std::memcpy(&f, r.payload.data(), sizeof f);
    EXPECT_EQ(f.tableNo, 1);
    kinds.push_back(f.kind);
  }
  EXPECT_EQ(kinds, (std::vector<int16_t>{kFigKindLine, kFigKindLine, kFigKindArcCcw}));
  const std::string gis = plat::FromSjis(
      [] {
        std::ifstream in(tolva::test::TempDir() + "board.gis", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
      }());
  EXPECT_NE(gis.find("ガーバーファイル名 [ BOARD.G01 ]\r\n読み込みレベル     [ 3 : "), std::string::npos) << gis;

  // The view was repainted with the new lines.
  editor.Settle();
  const QImage after = editor.DrawnDesign();
  EXPECT_GT(DifferentPixels(before, after), 0);
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), after), 0);
}

// Files a user meets that the run must not read as something else: each run
// from the menu ends as the file deserves, and what it creates is what the
// file says (D10 is line row 1; the dialog's settings are 3.4 millimetres).
std::string g_file;
GbOutDialogAnswer RegisterTheCaseFile(GbInParam* param) {
  GbInSet& s = param->sets->sets[0];
  std::snprintf(s.fileName, sizeof s.fileName, "%s", g_file.c_str());
  s.level = 3;
  param->sets->count = 1;
  param->fileCount = 1;
  return {1, 0};
}

TEST(ProgramGerberIn, EachFileEndsAsItDeservesAndMakesWhatItSays) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::string switching = "G54D10*X0Y0D02*";
  for (int i = 1; i <= 60; ++i) switching += std::string(i % 2 ? "G54D98*" : "G54D99*") + "X" + std::to_string(i * 1000) + "Y0D01*";
  struct Case {
    const char* what;
    std::string bytes;
    const char* box;  // the start of the first box
    std::vector<std::pair<int32_t, int32_t>> ends;  // of the lines made
    int dcodeLines = 0;  // summary lines naming an unregistered D-code
  } cases[] = {
      {"4.6 data with its own format statement", "%FSLAX46Y46*%\nG54D10*X0Y0D02*X25000000Y0D01*M02*\n",
       "ガーバーイン 正常終了しました", {{2500000, 0}}},
      {"a word longer than the format", "G54D10*X0Y0D02*X1000Y0D01*X25000000Y0D01*M02*\n",
       "座標値が座標フォーマットの桁数を超えているか読めません", {}},
      {"a NUL inside a block", std::string("G54D10*X0Y0D02*X1000\0Y0D01*M02*\n", 32),
       "ガーバーデータに読めない文字(NUL)があります", {}},
      {"two unregistered apertures in turn", switching + "M02*", "ガーバーイン 正常終了しましたがＤコード未設定", {}, 2},
  };
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_file = "CASE" + std::to_string(++n) + ".G01";
    std::ofstream(tolva::test::TempDir() + g_file, std::ios::binary) << c.bytes;
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    TZMC_TestTakeReports();
    DLG_GBInSetTestHook(RegisterTheCaseFile);  // also forgets the last run's result
    ASSERT_TRUE(editor.MenuId(40291));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBInLastRunResult() != -1; }));
    ASSERT_TRUE(editor.WaitIdle());
    ASSERT_FALSE(MsgBoxScript::Shown().empty());
    EXPECT_EQ(MsgBoxScript::Shown()[0].text.rfind(c.box, 0), 0u) << MsgBoxScript::Shown()[0].text;
    std::vector<std::pair<int32_t, int32_t>> ends;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.operation != kTzmcRegister || r.payload.size() < sizeof(QNFigRec)) continue;
      QNFigRec f;
      std::memcpy(&f, r.payload.data(), sizeof f);
      ends.push_back({f.u.ends.x2, f.u.ends.y2});
    }
    if (c.dcodeLines == 0) EXPECT_EQ(ends, c.ends);
    else EXPECT_EQ(ends.size(), 60u);
    const std::string gis = plat::FromSjis([] {
      std::ifstream in(tolva::test::TempDir() + "board.gis", std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    size_t named = 0;
    for (size_t at = 0; (at = gis.find("番はライン表に設定されていません", at)) != std::string::npos; ++at) ++named;
    EXPECT_EQ(named, static_cast<size_t>(c.dcodeLines)) << gis;
  }
  DLG_GBInSetTestHook(nullptr);
}

}  // namespace
