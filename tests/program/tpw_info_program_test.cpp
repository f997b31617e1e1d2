// The design management information in the running program: ファイル情報
// asks the access code, then shows the open design's information with its
// path (folder, base name and one ".tpw").
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include "core/base/settings/registry.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/tools/tpw_info_dialog.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::TempDir;

// The board stores its own folder and base name in the design, which is where the dialog's path
// comes from. The test sets the access code, opens that board and starts the command from the
// menu, while a timer works the dialog once it is up and copies out what it shows. The code in the
// registry and the scripted answer must both be in place before the menu command runs.
bool Board(DDMContext* ctx) {
  if (!redraw_board::Build(ctx, {8, 2, 10, 3})) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

TEST(ProgramTpwInfo, TheOpenDesignsInformationBehindTheAccessCode) {
  const char code[] = "tolva-code";
  // The size includes the closing zero: 10 characters and 1 make 11 bytes.
  ASSERT_EQ(SetMachineRegistry(code, sizeof code, 1, "Access Code"), 1);
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  quillet::ScriptAnswer({{"tolva-code"}});
  bool played = false;
  std::string shown;
  int lines = 0;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::TpwInfoDialog>();
    // The timer finds no dialog until the access code has been accepted, so it simply tries again
    // every 20 ms.
    if (!dlg || played) return;
    // Stopped before the clicks, which may run events, so the steps are not played twice.
    player.stop();
    played = true;
    QTest::mouseClick(static_cast<QRadioButton*>(dlg->Control(zev::kTiOpenDesign)), Qt::LeftButton);
    tolva::test::Click(dlg, 1);
    // Path and line count are copied before the last click, as the checks run only after the
    // command has ended.
    shown = static_cast<QLabel*>(dlg->Control(zev::kTiShownPath))->text().toStdString();
    lines = static_cast<QListWidget*>(dlg->Control(zev::kTiList))->count();
    tolva::test::Click(dlg, 2);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40445));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();
  SetMachineRegistry("", 1, 1, "Access Code");
  EXPECT_EQ(shown, TempDir() + "board.tpw");
  EXPECT_EQ(lines, 18);
}

}  // namespace
