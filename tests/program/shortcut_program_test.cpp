// The shortcut panel's customisation in the running program: the panel's
// "edit" button runs the registration, and the panel then shows the function
// put on a button under its new name; the pool file keeps the name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "dialogs/tools/ct_menu_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/shortcut_panel.h"
#include "editor/shell/shortcut_pool.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

// Button 3 gets the first function of "信号線", renamed "ABCD".
int Customise(zev::CtMenuModel& m) {
  while (m.Page() != 0) m.NextPage();
  m.ToggleButton(3, true);
  m.SelectCategory(2);
  m.ClickRow(0, zev::kCtNameColumn + 10, {});
  m.Assign();
  m.ClickRow(0, 5, [](std::string* name) {
    *name = "ABCD";
    return true;
  });
  return 1;
}

QWidget* Panel(QWidget* main) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "395" && w->isVisible()) return w;
  return main ? main->findChild<QWidget*>("395") : nullptr;
}

TEST(ProgramShortcut, TheEditButtonRegistersAFunctionThePanelThenShows) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  if (!Panel(editor.MainWindow())) {
    ASSERT_TRUE(editor.Button(198) || editor.MenuId(198));
  }
  editor.Settle();
  QWidget* panel = Panel(editor.MainWindow());
  ASSERT_NE(panel, nullptr);
  while (SHORTCUT_Page() != 0) panel->findChild<QAbstractButton*>(QString::number(kShortcutPageId))->click();
  DLG_CTMenuSetTestHook(&Customise);
  panel->findChild<QAbstractButton*>(QString::number(kShortcutEditId))->click();
  DLG_CTMenuSetTestHook(nullptr);
  editor.Settle();
  auto* third = panel->findChild<QAbstractButton*>(QString::number(kShortcutSlotIds[2]));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->text(), "ABCD");
  std::vector<UserButtonRec> pool;
  ASSERT_EQ(CTAMNU_Load(&pool), 1);
  EXPECT_EQ(pool[SHORTCUT_Slots().index[0][2]].group, 2);
  EXPECT_STREQ(pool[SHORTCUT_Slots().index[0][2]].caption, "ABCD");
}

}  // namespace
