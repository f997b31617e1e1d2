// The line data list from the menu in the running program: ラインデータ情報
// runs through the main window's dialog-command dispatch; the scripted list
// presses "CSV出力", the scripted save dialog chooses LINE-COUNT.CSV beside
// the design, and the file holds the design's lines by line row.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "editor/info/data_csv.h"
#include "editor/info/data_list_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Builds a small design, runs the list command on it and compares the written CSV, decoded from
// Shift-JIS, with expected fragments. Board supplies what the file will show: the design name for
// the heading and three lines sharing level 5. The answers for the message box, save dialog, clock
// and list dialog are all set before the menu command, because they are used while it runs. The
// file is read only once the editor is idle.
bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  for (int i = 0; i < 3; ++i) {
    QNFigRec r{};
    // The lines are horizontal, from x 0 to x 500000, at y 0, 100000 and 200000, so none coincide.
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, 0, i * 100000, 500000, i * 100000);
    if (!PDL_InsertNewData(1, &r, nullptr)) return false;
  }
  return true;
}

TEST(ProgramDataList, TheLineListMenuWritesLineCountCsv) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("ファイルを出力しました");
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(tolva::test::TempDir()) + "LINE-COUNT.CSV");
  DataCsv_SetClock([] {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 2 January 2026, 03:04:05, which the
    // heading shows unpadded as 2026/1/2:3:4:5.
    t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
    return t;
  });
  int shown = 0;
  std::string caption;
  DataListDlg_SetScript([&](DataListDialog& d) {
    ++shown;
    caption = d.windowTitle().toStdString();
    d.Command(kListCsv);
  });
  ASSERT_TRUE(editor.MenuId(40181));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  // The script refers to the locals shown and caption, so it is emptied while they still exist.
  DataListDlg_SetScript({});
  DataCsv_SetClock({});
  EXPECT_EQ(caption, "ラインデータ情報");
  ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::FileDialogScript::Shown()[0].name, "LINE-COUNT.CSV");
  EXPECT_EQ(tolva::test::FileDialogScript::Shown()[0].folder, plat::WindowsPath(tolva::test::TempDir()));
  std::ifstream in(tolva::test::TempDir() + "LINE-COUNT.CSV", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string csv = plat::FromSjis(s.str());
  // rfind from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(csv.rfind("board.TPW,2026/1/2:3:4:5,,,,,\n,,,,,\n,表示対象,", 0), 0u) << csv;
  EXPECT_NE(csv.find("\n,,5,"), std::string::npos) << csv;
  // The row just before the total ends in 3 and the total is 3 as well.
  EXPECT_NE(csv.find(",3,\n,,合計,,,,3,\n"), std::string::npos) << csv;
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "情報");
}

}  // namespace
