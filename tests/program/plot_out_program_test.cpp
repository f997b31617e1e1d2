// The plot output from the menu in the running program: プロットデータ作成
// runs through the main window's dialog-command dispatch; the plot dialog (a
// stand-in until its window exists) is answered by its test hook, which
// chooses level 1 and pen 2 for every base size of the first file and starts
// a run as the dialog's confirm button does. The plot file and its summary
// lie beside the design, the end box names the summary, "dozar.are" gets the
// registration lines and the design is not changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/options_dialogs.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "editor/shell/engine_env.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/display/redraw_board.h"
#include "tests/editor/plot/hp_fixture.h"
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
  for (int i = 0; i < 3; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 100000 * i, 0, 100000 * i, 500000);
    PDL_InsertNewData(1, &r, nullptr);
  }
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

int g_dialogs = 0;

GbOutDialogAnswer ChooseLevelOneWithPenTwo(PlotParam* param) {
  ++g_dialogs;
  param->files[0].levels[0] = 1;
  const int32_t n = param->sizeTbl ? param->sizeTbl->count : 0;
  const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * (n + 1);
  auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
  std::memset(pens, 0, bytes);
  pens->pens = 8;
  for (int32_t i = 0; i <= n; ++i) pens->rows[i] = {2, 0, 0, 0};
  param->penTbls[0] = pens;  // the command frees it with the record
  return {1, 0};             // one run from inside the dialog, then closed
}

TEST(ProgramPlotOut, TheMenuWritesThePlotFileItsSummaryAndTheRegistration) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::remove((plat::NativePath(ProgramFolder()) + "dozar.are").c_str());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  DLG_PlotSetTestHook(ChooseLevelOneWithPenTwo);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_TRUE(editor.MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_PlotLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int runResult = DLG_PlotLastRunResult();
  DLG_PlotSetTestHook(nullptr);
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_EQ(runResult, 1);
  // The lines of level 1 select pen 2 and are drawn as three strokes, 1 mm
  // apart and 5 mm long.
  const std::string plot = Read(tolva::test::TempDir() + "board.H01");
  EXPECT_EQ(plot.rfind("CT0;PA0,0;SP0;SP2;", 0), 0u) << plot;
  EXPECT_EQ(plot.substr(plot.size() - std::min<size_t>(plot.size(), 10)), "PA0,0;SP0;") << plot;
  const hp_test::Hpgl h = hp_test::ReadHpgl(plot);
  EXPECT_EQ(h.unknown, std::vector<std::string>{});
  ASSERT_EQ(h.strokes.size(), 3u) << plot;
  const double mm = h.strokes[1].x1 - h.strokes[0].x1;
  EXPECT_GT(mm, 0);
  for (size_t i = 0; i < 3; ++i) {
    const hp_test::Hpgl::Seg& g = h.strokes[i];
    EXPECT_EQ(g.x1, i * mm);
    EXPECT_EQ(g.x2, g.x1);
    EXPECT_EQ(g.y1, 0);
    EXPECT_EQ(g.y2, 5 * mm);
  }
  const std::string hps = plat::FromSjis(Read(tolva::test::TempDir() + "board.hps"));
  EXPECT_EQ(hps.rfind("****** ＨＰ作成 実行結果 *****\r\n\r\n処理ファイル名 [ board ]\r\n", 0), 0u) << hps;
  EXPECT_NE(hps.find("出力ファイル名 [ " + plat::FromSjis(plat::WindowsPath(tolva::test::TempDir())) + "board.H01 ]"),
            std::string::npos);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  const std::string summary = plat::WindowsPath(tolva::test::TempDir()) + "board.hps";
  const auto& last = MsgBoxScript::Shown().back();
  if (hps.find("Ｄコード未設定") == std::string::npos) {
    EXPECT_EQ(last.text, "プロットデータ作成 正常終了しました\n出力結果の詳細はｻﾏﾘｰﾌｧｲﾙ[" + plat::DisplayPath(summary) +
                             "]を参照して下さい");
    EXPECT_EQ(last.caption, "確認");
  } else {
    EXPECT_EQ(last.caption, "警告 ****** 要確認!! ******");
  }
  const std::string dozar = Read(plat::NativePath(ProgramFolder()) + "dozar.are");
  EXPECT_EQ(dozar.rfind("%hpp:", 0), 0u) << dozar;
  EXPECT_NE(dozar.find("board.hpp\n%hpl:"), std::string::npos);
  EXPECT_NE(dozar.find("board.hpl\n%hpn:"), std::string::npos);
  EXPECT_NE(dozar.find("board.hpn\n"), std::string::npos);
  // No net pens: no net-pen file.
  EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "board.hnp").good());
  // The design is only read.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}


// Two files of the board with every element kind: level 1 with its VIAs in
// HPGL and variable records, level 2 with its VIAs in HPGL/2 and fixed
// records without line ends; every base size on pen 2.
GbOutDialogAnswer TwoFilesOfEveryKind(PlotParam* param) {
  ++g_dialogs;
  const int32_t n = param->sizeTbl ? param->sizeTbl->count : 0;
  const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * (n + 1);
  param->sets->count = 2;
  param->sets->sets[0].format = 0;
  param->sets->sets[0].recordMode = 1;
  param->sets->sets[1] = param->sets->sets[0];
  param->sets->sets[1].format = 1;
  param->sets->sets[1].recordMode = 0;
  param->sets->sets[1].lineEnd = 0;
  for (int f = 0; f < 2; ++f) {
    param->files[f].levels[0] = static_cast<int16_t>(f + 1);
    param->files[f].viaLevel = static_cast<int16_t>(f + 1);
    auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
    std::memset(pens, 0, bytes);
    pens->pens = 8;
    for (int32_t i = 0; i <= n; ++i) pens->rows[i] = {2, 2, 0, 0};
    param->penTbls[f] = pens;
  }
  return {1, 0};
}

TEST(ProgramPlotOut, EveryElementKindIsPlottedOnTwoFilesAndReadBack) {
  ASSERT_TRUE(MakeWorkFile(every_kind::EveryKind));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  g_dialogs = 0;
  DLG_PlotSetTestHook(TwoFilesOfEveryKind);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(ENGENV_WorkStore());
  ASSERT_TRUE(editor.MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_PlotLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int runResult = DLG_PlotLastRunResult();
  DLG_PlotSetTestHook(nullptr);
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_EQ(runResult, 1) << plat::FromSjis(Read(tolva::test::TempDir() + "board.hps"));
  for (const char* name : {"board.H01", "board.H02"}) {
    SCOPED_TRACE(name);
    const std::string native = tolva::test::TempDir() + name;
    const std::string plot = Read(native);
    const hp_test::Hpgl h = hp_test::ReadHpgl(plot);
    EXPECT_EQ(h.unknown, std::vector<std::string>{});
    EXPECT_GT(h.strokes.size(), 8u) << plot;
    std::string complaints;
    if (hp_test::Hp2xxComplaints(native, &complaints)) {
      EXPECT_EQ(complaints, "") << plot;
    }
  }
  // Level 1 holds the figure arc: its file has an arc command.
  const std::string one = Read(tolva::test::TempDir() + "board.H01");
  EXPECT_NE(one.find(";AA"), std::string::npos) << one;
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(ENGENV_WorkStore())));
}

}  // namespace
