// The parameter comparison in the running program: TPWﾊﾟﾗﾒｰﾀ比較 (40427)
// opens the real dialog over the open design; a saved copy chosen through
// "..." and "比較開始" list the open design's table edit, "エラー表示" shows
// its line, and "cpparatemp.csv" is written in the program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "dialogs/tools/param_compare_dialog.h"
#include "editor/shell/main_command.h"
#include "platform/paths.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

bool Named(DDMContext* ctx) {
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

// The same design with line 2 of the line table on aperture 7.
bool Edited(DDMContext* ctx) {
  if (!Named(ctx)) return false;
  auto* line = const_cast<uint8_t*>(zev::CurrentTablesOf(ctx)[zev::kCmpLine].data);
  if (!line) return false;
  const int32_t seven = 7;
  std::memcpy(line + 16 + 72 * 2 + 4, &seven, 4);
  return true;
}

TEST(ProgramParamCompare, TheOpenDesignAgainstASavedCopyListsItsDifference) {
  const std::string copy = tolva::test::TempDir() + "copy.tpw";
  ASSERT_TRUE(SaveDesign(Named, copy));
  ASSERT_TRUE(MakeWorkFile(Edited));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::AllowAll();
  FileDialogScript::Answer(plat::WindowsPath(copy));
  // An earlier file dialog leaves the shared path record with its extension.
  std::snprintf(ROUTE_DesignPath()->file, sizeof ROUTE_DesignPath()->file, "%s", "earlier.tpw");
  QStringList summary, errors;
  QString current;
  bool closed = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::ParamCompareDialog>();
    if (!dlg || closed) return;
    player.stop();
    auto lines = [dlg] {
      QStringList out;
      auto* list = static_cast<QListWidget*>(dlg->Control(zev::kPcListId));
      for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
      return out;
    };
    current = static_cast<QLabel*>(dlg->Control(zev::kPcCurrentId))->text();
    tolva::test::Click(dlg, zev::kPcBrowseId);
    tolva::test::Click(dlg, zev::kPcCompareId);
    summary = lines();
    tolva::test::Click(dlg, zev::kPcShowId);
    errors = lines();
    closed = true;
    tolva::test::Click(dlg, zev::kPcCloseId);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40427));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(current.endsWith(".tpw.tpw")) << current.toStdString();
  EXPECT_TRUE(current.endsWith(".tpw")) << current.toStdString();
  ASSERT_GE(summary.size(), 4);
  EXPECT_EQ(summary[3], "ﾗｲﾝ表:ｴﾗｰ:1");
  EXPECT_TRUE(errors.contains("No 2 :基準サイズ番号  2 → 7"));
  std::ifstream csv(plat::NativePath(ProgramFolder()) + "cpparatemp.csv", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(csv), {}};
  EXPECT_NE(bytes.find("LinNo,,"), std::string::npos);
}

}  // namespace
