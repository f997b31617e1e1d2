/*
 * Runs the real modal grid dialog on the session's grid block and checks what it shows and what
 * its buttons do to the block. GridDlg_Run blocks until the dialog closes, so each test queues its
 * action on a timer first, and that action runs inside the dialog's own event loop. It has to end
 * by pressing a button, or the call would not return.
 */
#include "editor/shell/grid_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <memory>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "editor/shell/editor_strings.h"
#include "platform/window_class.h"
#include "tests/support/session_grid.h"
#include "tests/support/test_env.h"

namespace {

// Presses button id of the dialog that is modal when the event loop runs.
void PressLater(const char* dialog, int id) {
  QTimer::singleShot(0, [dialog, id] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), dialog);
    auto* b = d->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(b, nullptr);
    b->click();
  });
}

TEST(GridDialog, OkWritesTheCopyBackAndCancelLeavesTheBlock) {
  tolva::test::SessionGrid design;
  GrdObject* grd = design.grid;
  std::memset(grd, 0, sizeof *grd);
  for (auto& g : grd->groups)
    for (auto& s : g.slots) s = kGrdEmptySlot;
  // Input grid 0 sits in the first slot, the one a zeroed group has as active.
  grd->groups[0].slots[0] = 0;
  const GrdObject before = *grd;
  // Button 2 cancels and makes the run return 0; button 1 is OK and returns 1.
  PressLater("130", 2);
  EXPECT_EQ(GridDlg_Run(nullptr), 0);
  EXPECT_EQ(std::memcmp(grd, &before, sizeof before), 0);
  PressLater("130", 1);
  EXPECT_EQ(GridDlg_Run(nullptr), 1);
}

TEST(GridDialog, TheGroupListHasItsHeaderStripsAndOneCellPerColumn) {
  tolva::test::SessionGrid design;
  GrdObject* grd = design.grid;
  std::memset(grd, 0, sizeof *grd);
  for (auto& g : grd->groups)
    for (auto& s : g.slots) s = kGrdEmptySlot;
  std::vector<std::string> strips;
  int rows = 0;
  QStringList first;
  // The widgets are read while the dialog is open, and the results go into locals captured by
  // reference, which outlive the timer because the run returns only after the click.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    for (QWidget* w : d->findChildren<QWidget*>())
      if (plat::GetClassName(w) == "QNWheader") strips.push_back(plat::GetWindowText(w));
    auto* list = d->findChild<QListWidget*>("1041");
    ASSERT_NE(list, nullptr);
    rows = list->count();
    // A row's cells are kept as a string list in an item data role rather than as the item's text.
    first = list->item(0)->data(Qt::UserRole + 1).toStringList();
    d->findChild<QPushButton*>("2")->click();
  });
  EXPECT_EQ(GridDlg_Run(nullptr), 0);
  // The first strip is the title over the list, the other four head its columns. Three single
  // columns and the five slots under the last strip make the eight cells checked below.
  const std::vector<std::string> expected{"グリッドグループ設定", "No.", "原点", "絶原", "入力グリッドNo(表示グリッド名)"};
  EXPECT_EQ(strips, expected) << "the five slot columns share one strip";
  EXPECT_EQ(rows, 8);
  ASSERT_EQ(first.size(), 8);
  EXPECT_EQ(first[0], "A");
  // Cell 3 is the first slot column, after number, origin and absolute origin; the slot is empty
  // here.
  EXPECT_EQ(first[3].toStdString(), EDT_LoadString(EDS_GRID_SLOT_NONE));
}

}  // namespace
