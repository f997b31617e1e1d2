// The IDF output from the menu in the running program: IDF出力 runs through
// the main window's dialog-command dispatch; the option dialog (a stand-in
// until its window exists) is answered by its test hook, which chooses the
// board outline and part outline levels. The board and library files and
// "IdfOut.log" lie beside the design, the closing message is shown, both
// files read as IDF 3.0, and the design is unchanged. A run that stops
// keeps the files of the run before whole. The IDF input item is greyed and
// never runs the output.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/display/redraw_board.h"
#include "tests/editor/exchange/idf_reader.h"
#include "tests/program/library_parts.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// A 30 x 20 mm outline fill on level 1 of a design "board" in the test folder.
bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", LibraryFolder().c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  using plane_test::Pt;
  return plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0,
                                      {Pt{kPzbPoint, 0, 0}, Pt{kPzbStartPoint, 0, 0}, Pt{kPzbPoint, 30 * kMm, 0},
                                       Pt{kPzbPoint, 30 * kMm, 20 * kMm}, Pt{kPzbPoint, 0, 20 * kMm}}}},
                                    1, 1) != nullptr;
}

// "SQ.chi": a 2 mm square outline on level 2 and two pads.
bool WriteOutlinedPart() {
  chi_test::ChiImage img;
  img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
  img.height = 200000;
  chi_test::Pad a, b;
  a.x = -kMm / 2, a.viaNo = 2, a.pinNo = 1, a.name = "1";
  b.x = kMm / 2, b.viaNo = 2, b.pinNo = 2, b.name = "2";
  img.pads = {a, b};
  const int32_t c[5][2] = {{-kMm, -kMm}, {kMm, -kMm}, {kMm, kMm}, {-kMm, kMm}, {-kMm, -kMm}};
  for (int i = 0; i < 4; ++i) {
    chi_test::Line l = chi_test::Side(c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
    l.level = 2;
    img.lines.push_back(l);
  }
  return plat::os::ReplaceFileContent(tolva::test::TempDir() + "SQ.chi", img.Build());
}

int g_dialogs = 0;

int BoardOnRowZeroPartsOnRowOne(IdfOutParam* p) {
  ++g_dialogs;
  p->boardLevel = 0;
  p->partLevel1 = 1;
  return 1;
}

TEST(ProgramIdfOut, TheMenuWritesTheBoardAndLibraryFiles) {
  ASSERT_TRUE(MakeWorkFile(Board));
  ASSERT_TRUE(WriteOutlinedPart());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_NE(PlaceLibraryPart("SQ", "R1", "RES", 10 * kMm, 5 * kMm), nullptr);
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(ENGENV_WorkStore());
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" IDF OUT Finished! ");
  DLG_IDFOUTSetTestHook(BoardOnRowZeroPartsOnRowOne);
  ASSERT_TRUE(editor.MenuId(40456));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_IDFOUTSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "IDF");

  idf_test::IdfBoard board;
  idf_test::IdfLibrary library;
  ASSERT_EQ(idf_test::ReadBoard(tolva::test::ReadFileBytes(tolva::test::TempDir() + "board.emn"), &board), "");
  ASSERT_EQ(idf_test::ReadLibrary(tolva::test::ReadFileBytes(tolva::test::TempDir() + "board.emp"), &library), "");
  EXPECT_EQ(idf_test::CheckPackages(board, library), "");
  ASSERT_EQ(board.outline.size(), 1u);
  EXPECT_EQ(board.outline[0].points.size(), 5u);
  ASSERT_EQ(board.placement.size(), 1u);
  EXPECT_EQ(board.placement[0].refdes, "R1");
  EXPECT_DOUBLE_EQ(board.placement[0].x, 10.0);
  EXPECT_DOUBLE_EQ(board.placement[0].y, 5.0);
  ASSERT_EQ(library.parts.size(), 1u);
  EXPECT_DOUBLE_EQ(library.parts[0].height, 2.0);
  const std::string log = plat::FromSjis(tolva::test::ReadFileBytes(tolva::test::TempDir() + "IdfOut.log"));
  EXPECT_NE(log.find("[基板外形レベル  ]    1"), std::string::npos) << log;

  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(ENGENV_WorkStore())));
}

// The first run writes a good pair; a second run whose board outline level
// has no fill stops, and the pair of the first run is still there as it was,
// with no temporary file beside it.
TEST(ProgramIdfOut, AStoppedRunKeepsTheFilesOfTheRunBefore) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const std::string dir = tolva::test::TempDir();
  for (const char* f : {"board.emn", "board.emp"}) std::filesystem::remove(dir + f);
  g_dialogs = 0;
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" IDF OUT Finished! ");
  DLG_IDFOUTSetTestHook(BoardOnRowZeroPartsOnRowOne);
  ASSERT_TRUE(editor.MenuId(40456));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const std::string emn = tolva::test::ReadFileBytes(dir + "board.emn");
  const std::string emp = tolva::test::ReadFileBytes(dir + "board.emp");
  ASSERT_NE(emn.find(".END_PLACEMENT"), std::string::npos);

  // Level 2 holds no fill: the run stops with a message naming the level.
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  DLG_IDFOUTSetTestHook([](IdfOutParam* p) {
    ++g_dialogs;
    p->boardLevel = 1;
    p->partLevel1 = 1;
    return 1;
  });
  ASSERT_TRUE(editor.MenuId(40456));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 2; }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_IDFOUTSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("外形レベルに外形用塗り込みがありません。"), std::string::npos);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("基板外形レベル：2"), std::string::npos) << MsgBoxScript::Shown()[0].text;
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("IDF出力の設定"), std::string::npos);
  EXPECT_EQ(MsgBoxScript::Shown()[1].text, " 処理を中止します　 ");
  EXPECT_EQ(tolva::test::ReadFileBytes(dir + "board.emn"), emn);
  EXPECT_EQ(tolva::test::ReadFileBytes(dir + "board.emp"), emp);
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string().rfind(".board.em", 0), 0u) << e.path();
}

// "IDF入力" has no reader behind it: the menu shows it greyed, and its item,
// dispatched as a command anyway, neither opens the output's dialog nor
// writes a file.
TEST(ProgramIdfOut, TheInputItemIsUnavailableAndNeverRunsTheOutput) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const std::string dir = tolva::test::TempDir();
  for (const char* f : {"board.emn", "board.emp"}) std::filesystem::remove(dir + f);
  auto* main = qobject_cast<QMainWindow*>(editor.MainWindow());
  ASSERT_NE(main, nullptr);
  QAction* input = nullptr;
  QAction* output = nullptr;
  for (QAction* menu : main->menuBar()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions()) {
        if (a->text() == QString::fromUtf8("IDF入力")) input = a;
        if (a->text() == QString::fromUtf8("IDF出力")) output = a;
      }
  ASSERT_NE(input, nullptr);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(output->isEnabled());
  EXPECT_FALSE(input->isEnabled());
  EXPECT_FALSE(editor.Menu("IDF入力"));

  g_dialogs = 0;
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  DLG_IDFOUTSetTestHook(BoardOnRowZeroPartsOnRowOne);
  OnMainCommand(editor.MainWindow(), input->data().toInt(), 0, 0);
  editor.Settle();
  ASSERT_TRUE(editor.WaitIdle());
  DLG_IDFOUTSetTestHook(nullptr);
  EXPECT_EQ(g_dialogs, 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "board.emn"));
  EXPECT_FALSE(std::filesystem::exists(dir + "board.emp"));
}

}  // namespace
