// The plot dialog in the running program: プロットデータ作成 opens the real
// dialog over the main window; level 1 picked on the level page, "ＨＰ作成"
// shows the confirmation, "処理開始" runs the plot writer (the plot file and
// its summary appear beside the design) and the dialog stays open until
// "ｷｬﾝｾﾙ".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/plot_confirm.h"
#include "dialogs/options/plot_confirm_dialog.h"
#include "dialogs/options/plot_dialog.h"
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
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 0, 500000);
  PDL_InsertNewData(1, &r, nullptr);
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

TEST(ProgramPlotDialog, TheDialogRunsTheWriterAndStaysOpen) {
  ASSERT_TRUE(MakeWorkFile(Board));
  std::remove((tolva::test::TempDir() + "board.H01").c_str());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::AllowAll();
  bool confirmed = false, stayedOpen = false, closed = false;
  std::string status, fileShown;
  // The dialogs run modally on the UI thread; a timer plays the user inside their loops.
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::PlotDialog>();
    if (!dlg || closed) return;
    player.stop();
    status = static_cast<QLabel*>(dlg->Control(zev::kPlotStatus))->text().toStdString();
    fileShown = static_cast<QLineEdit*>(dlg->Control(zev::kPlotFileName))->text().toStdString();
    QWidget* levels = dlg->PageWidget(zev::kPlotLevelsPageId);
    auto* list = levels->findChild<QListWidget*>(QString::number(zev::kPlotLevelList));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    list->setCurrentRow(0);
    QTimer::singleShot(0, [&] {
      auto* confirm = tolva::test::OpenDialogOf<zev::PlotConfirmDialog>();
      ASSERT_NE(confirm, nullptr);
      EXPECT_EQ(confirm->Grid()->CellText(1, 0), " board.H01");
      EXPECT_EQ(confirm->Grid()->CellText(1, 2), " 1");
      confirmed = true;
      tolva::test::Click(confirm, zev::kPlotConfirmStart);
    });
    tolva::test::Click(dlg, zev::kPlotRun);
    stayedOpen = dlg->isVisible();
    closed = true;
    tolva::test::Click(dlg, zev::kPlotCancel);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(status, "  1／1");
  EXPECT_EQ(fileShown, tolva::test::TempDir() + "board.H01") << "the plot file as a native path";
  EXPECT_TRUE(confirmed);
  EXPECT_TRUE(stayedOpen);
  // The line of level 1 on the default line pen 1.
  const std::string h01 = Read(tolva::test::TempDir() + "board.H01");
  EXPECT_NE(h01.find("SP1;"), std::string::npos) << h01;
  EXPECT_FALSE(Read(tolva::test::TempDir() + "board.hps").empty());
}

}  // namespace
