// The tool windows of the 表示 menu open clear of the main window's title,
// menu and bars: the shortcut panel and the equal-length list open beside
// the view at a first start, and where they were left after that.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <filesystem>

#include "editor/shell/main_state.h"
#include "editor/shell/main_ops.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

QWidget* ShownPanel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "395" && w->isVisible()) return w;
  return nullptr;
}

QWidget* List() {
  MainWndState* st = MAIN_GetState();
  return st ? static_cast<QWidget*>(st->panels.groupLengthList) : nullptr;
}

// The main window from its frame's top to the view's top, on the screen.
QRect Bars(const Editor& editor) {
  const QRect frame = editor.MainWindow()->frameGeometry();
  const int viewTop = editor.View()->mapToGlobal(QPoint(0, 0)).y();
  return QRect(frame.left(), frame.top(), frame.width(), viewTop - frame.top());
}

TEST(ProgramToolWindows, TheShortcutPanelAndTheEqualLengthListOpenClearOfTheMenuAndBars) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  // A first start: the panel's settings file is made with its defaults.
  std::filesystem::remove(plat::ProgramFolder() + "ctsetup.bin");
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.MainWindow()->move(0, 0);  // where the screen's top-left is the window's
  editor.Settle();
  const QRect bars = Bars(editor);
  ASSERT_GT(bars.height(), 0);
  const QPoint view = editor.View()->mapToGlobal(QPoint(0, 0));

  ASSERT_EQ(ShownPanel(), nullptr);
  ASSERT_TRUE(editor.MenuId(198));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return ShownPanel() != nullptr; }));
  const QRect panel = ShownPanel()->frameGeometry();
  EXPECT_FALSE(panel.intersects(bars)) << "the shortcut panel at " << panel.x() << "," << panel.y()
                                       << " covers the menu and bars down to " << bars.bottom();
  EXPECT_EQ(ShownPanel()->pos(), view) << "beside the view";

  ASSERT_TRUE(editor.MenuId(199));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() != nullptr; }));
  QRect list = List()->frameGeometry();
  EXPECT_FALSE(list.intersects(bars)) << "the equal-length list at " << list.x() << "," << list.y()
                                      << " covers the menu and bars down to " << bars.bottom();
  EXPECT_EQ(List()->pos(), view) << "beside the view";

  // Moved and closed, it opens again where it was left.
  const QPoint left = view + QPoint(200, 120);
  List()->move(left);
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(199));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() == nullptr; }));
  ASSERT_TRUE(editor.MenuId(199));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return List() != nullptr; }));
  EXPECT_EQ(List()->pos(), left);
}

}  // namespace
