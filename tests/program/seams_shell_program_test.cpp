// Two paths of the running program that reach dialogs from the shell: the
// signal-line settings table from its menu item, and a start with 新規,
// which loads the template and asks for the design information before the
// new design is there to edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_lin_dialog_model.h"
#include "core/tables/level_table.h"
#include "dialogs/tables/sig_lin_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_layout.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

QDialog* ShownDialog(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name) return d;
  return nullptr;
}

void ClickButton(QWidget* dlg, int id) {
  auto* b = dlg->findChild<QPushButton*>(QString::number(id));
  ASSERT_NE(b, nullptr) << "control " << id;
  QTest::mouseClick(b, Qt::LeftButton);
}

// The names of the design's locked nets, in net-list order.
std::string LockedNets() {
  std::string names;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return "no design";
  const PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t i = 0; root && i < root->lists[1].count; ++i) {
    auto* net = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 1, i)));
    if (net && (net->status & kNetGrpLocked)) names += std::string(net->netName, strnlen(net->netName, sizeof net->netName)) + " ";
  }
  DDM_Close(ctx);
  return names;
}

TEST(ProgramSeams, TheSignalLineTableFromItsMenuLocksTheNetOfTheFirstRow) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_EQ(LockedNets(), "");

  // The user's steps inside the table: a double click on the first row's
  // lock cell, "ＯＮ" from the list that opens, then OK.
  bool shown = false;
  std::string firstNet;
  QTimer table;
  table.setInterval(20);
  QObject::connect(&table, &QTimer::timeout, [&] {
    auto* dlg = static_cast<zev::SigLinDialog*>(ShownDialog("194"));
    if (!dlg || shown || QApplication::activeModalWidget() != dlg) return;
    shown = true;
    EXPECT_EQ(dlg->windowTitle(), QString("信号線設定表"));
    const std::vector<SigLinDlgRow*>& rows = sln::SLN_State().shown;
    ASSERT_FALSE(rows.empty()) << "the sample's nets are listed";
    firstNet = std::string(rows[0]->netName) + " ";
    QTimer::singleShot(0, [] {
      QDialog* choice = ShownDialog("115");
      ASSERT_NE(choice, nullptr) << "the lock list";
      choice->findChild<QListWidget*>("1000")->setCurrentRow(0);
      ClickButton(choice, 1);
    });
    const int w = dlg->List()->ContentWidth() / sln::kListChars;
    QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, QPoint(92 * w, 2));
    ClickButton(dlg, 1);
  });
  table.start();
  ASSERT_TRUE(editor.MenuId(40185)) << "the item is there and enabled";
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown && !ShownDialog("194"); }));
  table.stop();
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(LockedNets(), firstNet);
}

// The level names of a design, "" when it has none.
std::string LevelNames(DDMContext* ctx) {
  std::string names;
  if (DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr)
    for (int16_t k = 1; k <= TLV_Get_Level_UseNum(t); ++k) names += std::string(TLV_Get_LevelName(t, k)) + " ";
  return names;
}

// The same of the open design.
std::string LevelNames() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const std::string names = LevelNames(ctx);
  if (ctx) DDM_Close(ctx);
  return names;
}

TEST(ProgramSeams, ANewDesignStartsOnTheTemplateAndTakesTheNameTypedIntoItsInformation) {
  // A design in the work file that 新規 must replace.
  std::string oldLevels;
  ASSERT_TRUE(MakeWorkFile([&](DDMContext* ctx) {
    ENV_SetPCBname(DDM_Open_EnvironTable(ctx), "OLDBOARD");
    oldLevels = LevelNames(ctx);
    return true;
  }));
  // 新規 in the opening dialog: the note on templates ("開く"), the shipped
  // template from the file dialog, then the design information as it comes
  // up on the new design: the template's levels are already there; the user
  // clicks the board name, types it into the keyboard box and
  // presses OK.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(plat::ProgramFolder()) + plat::ToSjis("ｵﾙﾆｸｽPCB.tqp"));
  int notices = 0, shown = 0;
  std::string levelsAtInfo;
  QTimer info;
  info.setInterval(20);
  QObject::connect(&info, &QTimer::timeout, [&] {
    if (QDialog* notice = ShownDialog("331"); notice && QApplication::activeModalWidget() == notice) {
      ++notices;
      ClickButton(notice, 1);
      return;
    }
    QDialog* dlg = ShownDialog("157");
    if (!dlg || QApplication::activeModalWidget() != dlg) return;
    ++shown;
    levelsAtInfo = LevelNames();
    quillet::ScriptAnswer({{"NEWBOARD"}, 1102});
    auto* name = dlg->findChild<QWidget*>("1099");
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton);
    quillet::ClearScript();
    ClickButton(dlg, 1);
  });
  info.start();
  Editor editor(START_NEW);
  info.stop();
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u) << "the template's file dialog";
  EXPECT_EQ(shown, 1) << "the design information comes once, before the design is edited";
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  const std::string name = ENV_GetPCBname(DDM_Open_EnvironTable(ctx));
  DDM_Close(ctx);
  EXPECT_NE(name.find("NEWBOARD"), std::string::npos) << name;
  EXPECT_EQ(name.find("OLDBOARD"), std::string::npos) << "the old design is gone: " << name;
  const std::string levels = LevelNames();
  EXPECT_NE(levels.find("TOP "), std::string::npos) << levels;
  EXPECT_NE(levels.find("BOTTOM "), std::string::npos) << levels;
  EXPECT_EQ(levelsAtInfo, levels) << "the template was loaded before the design information came";
  EXPECT_NE(levels, oldLevels);
  EXPECT_TRUE(editor.View()->isVisible());
}

}  // namespace
