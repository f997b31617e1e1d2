// The bars' and the side menu's windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "editor/shell/btn_bar_widget.h"
#include "editor/shell/main_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/setting_bar_widget.h"
#include "editor/shell/side_menu.h"
#include "editor/shell/side_menu_widget.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/status_bar_widget.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/support/test_env.h"

namespace {

// Searches depth first through the submenus and returns null when nothing matches. An entry that
// opens a submenu is not matched itself, even if it carries the id. An action without data reads
// as 0, so look only for ids other than 0.
QAction* FindAction(QMenu* menu, int id) {
  for (QAction* a : menu->actions()) {
    if (a->data().toInt() == id && !a->menu()) return a;
    if (a->menu())
      if (QAction* found = FindAction(a->menu(), id)) return found;
  }
  return nullptr;
}

TEST(BarWidgets, TheSideMenuStartsAtTheTopAndThePopupIsKeptAndReplaced) {
  MainWndState st{};
  MAIN_SetState(&st);
  tolva::test::MainOpsRecorder main;
  QWidget parent;
  auto* list = static_cast<QListWidget*>(SIDEMENU_CreateWindow(&parent));
  EXPECT_EQ(list->objectName(), "135");
  EXPECT_EQ(list->count(), 15);
  EXPECT_EQ(list->item(0)->text(), " TopMenu");
  SIDEMENU_ShowPopup(200, 200);
  auto* menu = static_cast<QMenu*>(st.popupMenu);
  ASSERT_NE(menu, nullptr);
  QAction* up = FindAction(menu, 320);
  ASSERT_NE(up, nullptr);
  // The list starts at the top menu, where the entry with id 320 must be present but disabled.
  EXPECT_FALSE(up->isEnabled());
  ASSERT_NE(FindAction(menu, 40035), nullptr);
  FindAction(menu, 40133)->trigger();
  // The chosen command arrives as a post, so events are run until it is there, for at most two
  // seconds.
  tolva::test::PumpEventsUntil([&] { return !main.posts.empty(); }, 2000);
  ASSERT_EQ(main.posts.size(), 1u);
  EXPECT_EQ(main.posts[0].first, 40133u);
  // The second popup takes the place of the first in the state. The menu and action pointers
  // fetched above must not be used after this.
  SIDEMENU_ShowPopup(200, 200);
  EXPECT_NE(st.popupMenu, nullptr);
  // The last popup is still held by the state, so the test deletes it and clears the pointer
  // before the state is detached.
  delete static_cast<QMenu*>(st.popupMenu);
  st.popupMenu = nullptr;
  // Deleting a child takes it out of its parent, so the parent does not delete it a second time.
  delete list;
  MAIN_SetState(nullptr);
}

TEST(BarWidgets, BarsCarryTheirControlsByIdAndTheStatusLineRepaints) {
  MainWndState st{};
  MAIN_SetState(&st);
  QWidget parent;
  auto* bar = static_cast<QWidget*>(BTNBAR_CreateWindow(&parent, 30));
  EXPECT_EQ(bar->objectName(), "BtnFunc_CLASS");
  // Two buttons share this id, so all matches are counted. findChild would return one and hide a
  // missing second button.
  EXPECT_EQ(bar->findChildren<QPushButton*>("137").size(), 2);
  auto* zoom = bar->findChild<QComboBox*>("131");
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->count(), 5);
  auto* set = static_cast<QWidget*>(SETBAR_CreateWindow(&parent, 120));
  EXPECT_EQ(set->objectName(), "Setting_Class");
  auto* lock = set->findChild<QPushButton*>("152");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->text(), "OFF");
  auto* atr = static_cast<QWidget*>(ATRBAR_CreateWindow(&parent));
  EXPECT_TRUE(atr->findChild<QPushButton*>("190")->isChecked());
  auto* status = static_cast<QWidget*>(SBAR_CreateWindow(&parent));
  EXPECT_EQ(status->objectName(), "114");
  SBAR_Printf("%s", "now");
  EXPECT_EQ(SBAR_GetText(), "now");
  // Destroying the status line must also unregister its operations, or later texts would go to a
  // dead widget.
  delete status;
  EXPECT_EQ(SBAR_GetOps(), nullptr);
  MAIN_SetState(nullptr);
}

}  // namespace
