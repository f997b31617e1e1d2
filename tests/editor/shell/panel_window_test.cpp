/*
 * Checks option panels on two levels. The first test builds the real main window and follows its
 * panels from lookup by number through showing, enabling, hiding and re-creation, reading the
 * results from the Qt controls and from the main window's state. The other two tests give
 * PanelTemplate a list of rows and check the geometry it computes, with no window at all. Controls
 * are found by object name, which is the control's id in decimal.
 */
#include "editor/shell/panel_widget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <thread>
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_window.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"
#include "editor/shell/main_layout.h"
#include "tests/support/test_env.h"

namespace {

// The steps build on each other: the list's rectangle is taken before the panel is shown, the
// enabling works on that shown panel, and the re-creation comes late because it makes the earlier
// window pointers stale.
TEST(PanelWindows, RegisteredPanelsAreBuiltFromTheirTemplatesAndShownUnderTheList) {
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(START_CONTINUE));
  ASSERT_NE(w, nullptr);
  w->show();
  QApplication::processEvents();
  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  QWidget* merge = static_cast<QWidget*>(PANEL_Window(st, 11));
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(merge->objectName(), "280");
  EXPECT_NE(merge->findChild<QCheckBox*>("1704"), nullptr);
  EXPECT_NE(merge->findChild<QLineEdit*>("1696"), nullptr);
  EXPECT_EQ(merge->width(), st->menuListRect.width) << "made in the list's width";
  // A panel whose template nobody registered (the first such in the table).
  int bare = 0;
  PanelTblRec* table = PanelTable(st, nullptr);
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < kPanelCount && !bare; ++i)
    if (table[i].number > 0 && !PANEL_WindowOf(table[i].templateId)) bare = table[i].number;
  // The caller has to free the table, so only the number found is kept, in bare.
  MemFree(nullptr, table, "PanelTable");
  ASSERT_NE(bare, 0) << "every panel's template is registered: drop this check";
  QWidget* text = static_cast<QWidget*>(PANEL_Window(st, bare));
  EXPECT_NE(qobject_cast<QFrame*>(text), nullptr) << "a panel nobody registered stays a frame";
  EXPECT_EQ(text->findChild<QAbstractButton*>(), nullptr);

  const MainRect list = st->menuListRect;
  ASSERT_EQ(PANEL_Show(11), 1);
  QApplication::processEvents();
  const int h = merge->height();
  EXPECT_TRUE(merge->isVisible());
  // With a list at y 0 that is 500 high and a panel 120 high, the panel's top is at 380 and the
  // list shrinks to 381, so pixel row 380 belongs to both.
  EXPECT_EQ(merge->geometry(), QRect(list.x, list.y + list.height - h, list.width, h))
      << "under the shortened list, overlapping it by one pixel";
  EXPECT_EQ(st->menuListRect.height, list.height - h + 1);

  // The attribute bar's check and a command's enabling reach the controls;
  // the enabling may come from the command thread.
  MAIN_Ops()->SetPanelCheck(merge, 1704, true);
  EXPECT_TRUE(merge->findChild<QCheckBox*>("1704")->isChecked());
  std::thread([merge] { PANEL_EnableControl(merge, 1703, 0); }).join();
  // Joining the thread shows only that the call returned. The control may change later, when this
  // thread handles its events, so the wait pumps them.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([merge] { return !merge->findChild<QCheckBox*>("1703")->isEnabled(); }));
  EXPECT_EQ(PANEL_Hide(), 1);
  EXPECT_EQ(st->menuListRect.height, list.height);

  // Re-made after a load: the windows are new and show the creation defaults.
  QWidget* move = static_cast<QWidget*>(PANEL_Window(st, 48));
  // The click moves the window away from its defaults; otherwise the checks after the re-creation
  // could not tell a new window from the old one.
  move->findChild<QAbstractButton*>("1779")->click();
  EXPECT_EQ(move->findChild<QAbstractButton*>("1779")->text(), "ALL OFF");
  ASSERT_EQ(PANEL_RecreateAll(st), 1);
  // The pointer from before the re-creation is stale, so the window is looked up again by its
  // number.
  move = static_cast<QWidget*>(PANEL_Window(st, 48));
  EXPECT_EQ(move->findChild<QAbstractButton*>("1779")->text(), "ALL ON");
  EXPECT_TRUE(move->findChild<QAbstractButton*>("1622")->isChecked());
  EXPECT_EQ(PANEL_Record(st, 48)->words[SelPanelLayoutOf(257)->mode], kSelSingle);
  // An enabling posted for a window that is gone by then does nothing.
  PANEL_EnableControl(merge, 1703, 1);
  QApplication::processEvents();
  tolva::MAIN_DestroyWindow(w);
}

TEST(PanelTemplate, RowsStandInOneColumnAndAGroupEnclosesItsRows) {
  using zev::DlgKind;
  // The last number of a group row says how many following rows it encloses: here the group at
  // index 1 takes the radios at 2 and 3, and the hidden check box at 4 returns to the column.
  const PanelTemplate t(900, 52,
                        {{DlgKind::PushButton, 1, 0},
                         {DlgKind::GroupBox, -1, 0, false, 2},
                         {DlgKind::RadioButton, 2, 0},
                         {DlgKind::RadioButton, 3, 0},
                         {DlgKind::CheckBox, 4, 0, true}});
  const zev::DlgTemplate& d = t.Template();
  ASSERT_EQ(d.count, 5);
  EXPECT_EQ(d.id, 900);
  const zev::DlgControl* c = d.controls;
  for (int i = 1; i < d.count; ++i) EXPECT_GT(c[i].y, c[i - 1].y) << "top to bottom, row " << i;
  EXPECT_GE(c[1].y + c[1].height, c[3].y + c[3].height) << "the group holds both radios";
  EXPECT_GT(c[2].x, c[1].x) << "inside the group";
  EXPECT_GE(c[4].y, c[1].y + c[1].height) << "the next row below the group";
  EXPECT_EQ(c[4].x, c[0].x);
  EXPECT_TRUE(c[4].hidden);
  EXPECT_GE(d.height, c[4].y + c[4].height);
  for (int i = 0; i < d.count; ++i) EXPECT_LE(c[i].x + c[i].width, d.width) << i;
}

TEST(PanelTemplate, RowsBesideShareTheLineAndSplitItsWidth) {
  using zev::DlgKind;
  // The group's 3 counts controls, not lines: radios 1 and 2 share a line and radio 3 has its own.
  // On the line of 4, 5 and 6 the shares are 1, 2 and 1, so the edit field gets about half of what
  // the gaps leave.
  const PanelTemplate t(901, 60,
                        {{DlgKind::GroupBox, -1, 0, false, 3},
                         {DlgKind::RadioButton, 1, 0},
                         Beside({DlgKind::RadioButton, 2, 0}),
                         {DlgKind::RadioButton, 3, 0},
                         {DlgKind::Static, 4, 0},
                         Beside({DlgKind::Edit, 5, 0}, 2),
                         Beside({DlgKind::PushButton, 6, 0}),
                         {DlgKind::CheckBox, 7, 0}});
  const zev::DlgTemplate& d = t.Template();
  ASSERT_EQ(d.count, 8);
  const zev::DlgControl* c = d.controls;
  EXPECT_EQ(c[2].y, c[1].y);
  EXPECT_EQ(c[1].x, c[3].x) << "a line starts at the column's left";
  EXPECT_GT(c[2].x, c[1].x + c[1].width) << "side by side, apart";
  EXPECT_EQ(c[2].x + c[2].width, c[3].x + c[3].width) << "the line fills the group's width";
  // Widths are whole numbers, so equal shares may differ by one after rounding.
  EXPECT_NEAR(c[1].width, c[2].width, 1) << "even shares";
  EXPECT_GT(c[3].y, c[1].y + c[1].height);
  EXPECT_GE(c[0].y + c[0].height, c[3].y + c[3].height) << "the group holds its three rows";
  EXPECT_EQ((std::vector{c[5].y, c[6].y}), (std::vector{c[4].y, c[4].y}));
  EXPECT_LT(c[4].x + c[4].width, c[5].x);
  EXPECT_LT(c[5].x + c[5].width, c[6].x);
  EXPECT_NEAR(c[5].width, 2 * c[4].width, 1) << "a share of 2";
  EXPECT_EQ(c[6].x + c[6].width, c[7].x + c[7].width);
  EXPECT_GE(c[7].y, c[6].y + c[6].height) << "the next row below the line's tallest control";
  for (int i = 0; i < d.count; ++i) EXPECT_LE(c[i].x + c[i].width, d.width) << i;
}

}  // namespace
