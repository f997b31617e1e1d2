// The DXF input from the menu in the running program: DXF入力 runs through
// the main window's dialog-command dispatch; the input dialog (a stand-in
// until its window exists) is answered by its test hook, which sets entry A
// to a DXF file on level 4. The figures land on level 4, "DxfIn.log" lies
// beside the design, and every new figure and text is reported.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/dxf_in_param.h"
#include "editor/exchange/dxf_in_cmd.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/text_file.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/design_run_steps.h"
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

int EntryAOnLevelFour(DxfInParam* param) {
  ++g_dialogs;
  param->files[0].levels[0] = 4;
  return 1;
}

TEST(ProgramDxfIn, TheMenuImportsEntryAOntoItsLevel) {
  ASSERT_TRUE(MakeWorkFile(Board));
  const std::string dxf = tolva::test::TempDir() + "board-A.dxf";
  std::ofstream(dxf, std::ios::binary) << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1\r\n 20\r\n2\r\n"
                                          " 11\r\n3\r\n 21\r\n4\r\n  0\r\nCIRCLE\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n"
                                          "  0\r\nTEXT\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n  1\r\nAB\r\n  0\r\n"
                                          "ENDSEC\r\n  0\r\nEOF\r\n";
  DxfInParamFilled() = false;
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" DXF IN 終了しました ");
  DLG_DXFINSetTestHook(EntryAOnLevelFour);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const size_t before = LiveLines().size();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40426));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_DXFINSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  // The run repaints the whole view (the rest are the boxes and windows
  // that closed over it) and leaves nothing marked.
  EXPECT_EQ(port.wholes.load(), 3);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DXF");
  EXPECT_EQ(LiveLines().size(), before + 2);
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  EXPECT_EQ(Read(tolva::test::TempDir() + "DxfIn.log"),
            "TPW " + folder + "board\r\n\r\nDXF " + folder + "board-A.dxf\r\r\nlevel 4\r\r\n\r\n");
  // Two figures and one text, each registered with the member client.
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  int registered = 0;
  for (const auto& r : reports)
    if (r.operation == 1) ++registered;
  EXPECT_EQ(registered, 3);
  EXPECT_EQ(ReportRuns(reports), (std::vector<std::string>{"1@147472*2", "1@213024", "3@0"}))
      << "the registered records closed by the members' redraw request";
  // No working copy is written beside the design or in the current folder.
  EXPECT_TRUE(Read(tolva::test::TempDir() + "board.one").empty());
  EXPECT_TRUE(Read("board.one").empty());
}

// ezdxf's rounded slot, its clockwise quarter turn and its widths come in
// through the menu as arcs where the file bends and lines where it runs
// straight, with the plain end box.
TEST(ProgramDxfIn, BulgedPolylinesComeInAsArcs) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::string fixture;
  ASSERT_EQ(plat::ReadTextFile(
                std::string(QT_TESTCASE_SOURCEDIR) + "/../tools/dxf_fixtures/r2000_bulges_widths.dxf", &fixture),
            0);
  std::ofstream(tolva::test::TempDir() + "board-A.dxf", std::ios::binary) << fixture;
  DxfInParamFilled() = false;
  g_dialogs = 0;
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("ライン表を更新しました");
  MsgBoxScript::Expect("DXF IN 終了しました。");
  DLG_DXFINSetTestHook(EntryAOnLevelFour);
  // Counted by kind: new arcs and lines against what the board had.
  auto kinds = [] {
    std::array<int, 3> n{};  // counter-clockwise, clockwise, straight
    for (const QNFigRec& r : LiveLines()) ++n[r.kind == 1314 ? 0 : r.kind == 1313 ? 1 : 2];
    return n;
  };
  const std::array<int, 3> before = kinds();
  ASSERT_TRUE(editor.MenuId(40426));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_DXFINSetTestHook(nullptr);
  const std::array<int, 3> after = kinds();
  EXPECT_EQ(after[0] - before[0], 2);
  EXPECT_EQ(after[1] - before[1], 1);
  EXPECT_EQ(after[2] - before[2], 4);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  // The widening segment is logged, so the end box points at the log.
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "DXFIN終了");
}

// A small file of blocks inserting blocks that would draw a million lines:
// the menu command reads for a moment, shows one box that says the file was
// not read in and the end box that points at the log, and the design keeps
// what it had.
TEST(ProgramDxfIn, AFileOfBlocksOfBlocksIsRefusedWithOneBoxAndTheDesignKept) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::string fixture;
  ASSERT_EQ(plat::ReadTextFile(std::string(QT_TESTCASE_SOURCEDIR) + "/../tools/dxf_fixtures/nested_inserts.dxf",
                               &fixture),
            0);
  std::ofstream(tolva::test::TempDir() + "board-A.dxf", std::ios::binary) << fixture;
  DxfInParamFilled() = false;
  g_dialogs = 0;
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("ブロックの挿入が多すぎます");
  MsgBoxScript::Expect("DXF IN 終了しました。");
  DLG_DXFINSetTestHook(EntryAOnLevelFour);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const size_t before = LiveLines().size();
  ASSERT_TRUE(editor.MenuId(40426));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_DXFINSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DXFIN");
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "DXFIN終了");
  EXPECT_EQ(LiveLines().size(), before);
  const std::string log = plat::FromSjis(Read(tolva::test::TempDir() + "DxfIn.log"));
  EXPECT_NE(log.find("★このファイルは読み込めません（ブロックの挿入が多すぎます）"), std::string::npos) << log;
  EXPECT_NE(log.find("★取り込めない図形等がありました"), std::string::npos) << log;
  for (const auto& r : TZMC_TestTakeReports()) EXPECT_NE(r.operation, 1);
}

}  // namespace
