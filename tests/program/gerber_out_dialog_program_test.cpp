// The Gerber output dialog in the running program: ガーバーデータ作成 opens
// the real dialog over the main window; level 1 picked on the level page,
// "GB作成" shows the confirmation, "処理開始" runs the writer (the file and
// its summary appear beside the design) and the dialog stays open until
// "ｷｬﾝｾﾙ".
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QAbstractButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/gbout_confirm_dialog.h"
#include "dialogs/options/gbout_dialog.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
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

TEST(ProgramGerberOutDialog, TheDialogRunsTheWriterAndStaysOpen) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::AllowAll();
  bool confirmed = false, stayedOpen = false, closed = false;
  // The dialogs run modally on the UI thread; a timer plays the user inside their loops.
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::GbOutDialog>();
    if (!dlg || closed) return;
    player.stop();
    QWidget* levels = dlg->PageWidget(zev::kGbLevelsPageId);
    auto* list = levels->findChild<QListWidget*>(QString::number(zev::kGbLevelList));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    list->setCurrentRow(0);
    // Variable-length records, so the file is the plain block sequence.
    dlg->PageWidget(zev::kGbBasicPageId)->findChild<QAbstractButton*>(QString::number(zev::kGbVarLen))->click();
    QTimer::singleShot(0, [&] {
      auto* confirm = tolva::test::OpenDialogOf<zev::GbConfirmDialog>();
      ASSERT_NE(confirm, nullptr);
      EXPECT_EQ(confirm->Grid()->CellText(1, 0), " board.G01");
      EXPECT_EQ(confirm->Grid()->CellText(1, 2), " 1");
      confirmed = true;
      tolva::test::Click(confirm, zev::kGbConfirmStart);
    });
    tolva::test::Click(dlg, zev::kGbRun);
    stayedOpen = dlg->isVisible();
    closed = true;
    tolva::test::Click(dlg, zev::kGbCancel);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(confirmed);
  EXPECT_TRUE(stayedOpen);
  const std::string g01 = Read(tolva::test::TempDir() + "board.G01");
  EXPECT_EQ(g01, "G17*G90*G71*G75*G01X0000000Y0000000D02*M00*");
  EXPECT_FALSE(Read(tolva::test::TempDir() + "board.gbs").empty());
}

}  // namespace
