// The DXF output dialog in the running program: DXF出力 opens the real dialog
// over the main window with the design's levels; level 1 double-clicked into
// row A, "処理開始" ends it and the command writes "-A" beside the design.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/dxfout_dialog.h"
#include "dialogs/tables/column_list_widget.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;
using tolva::test::TempDir;

// Gives the work file its design folder and name, from which the test's expected names follow:
// with folder TempDir() and file "board", row A must end up as "board-A.dxf".
bool Board(DDMContext* ctx) {
  if (!redraw_board::Build(ctx, {8, 2, 10, 3})) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

TEST(ProgramDxfOutDialog, ALevelDoubleClickedIntoRowAIsWritten) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" DXF OUT Finished! ");
  // Set once the dialog has been handled; the timer callback writes it and the wait below reads
  // it.
  bool played = false;
  int listed = 0;
  QTimer player;
  player.setInterval(20);
  // Polls every 20 ms because the dialog appears only some time after the menu command; ticks
  // before that return at once. The timer stops before any click, so events handled during the
  // clicks cannot play the dialog twice.
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::DxfOutDialog>();
    if (!dlg || played) return;
    player.stop();
    played = true;
    zev::ZevColumnList* levels = dlg->LevelList();
    // With an empty level list nothing is clicked, and the check of listed fails instead of a null
    // item being used.
    if (levels->count() > 0) {
      QWidget* vp = levels->viewport();
      // visualItemRect is in viewport coordinates, so the mouse events go to the viewport, not the
      // list widget.
      const QPoint at = levels->visualItemRect(levels->item(0)).center();
      QTest::mouseClick(vp, Qt::LeftButton, {}, at);
      QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    }
    // Read before the OK click, while the dialog is still open.
    listed = static_cast<QListWidget*>(dlg->Control(zev::DxfOutRow(0).list))->count();
    tolva::test::Click(dlg, zev::kDxfOutOk);
    if (dlg->isVisible()) tolva::test::Click(dlg, zev::kDxfOutClose);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40425));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !MsgBoxScript::Shown().empty(); }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(listed, 1);
  EXPECT_TRUE(std::ifstream(TempDir() + "board-A.dxf").good());
  // Row B was left empty, so it must produce no file.
  EXPECT_FALSE(std::ifstream(TempDir() + "board-B.dxf").good());
  std::ifstream log(TempDir() + "DxfOut.log", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("board-A.dxf\r\nlevel  1\r\n"), std::string::npos) << text;
}

}  // namespace
