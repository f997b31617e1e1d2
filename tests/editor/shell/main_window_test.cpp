#include "editor/shell/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/test_env.h"

namespace {

QMainWindow* TheMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->objectName() == "QNTolva_CLASS") return main;
  return nullptr;
}

TEST(MainWindow, StartsWithItsTitleAndAnEmptyViewAndClosingEndsTheLoop) {
  const std::string home = tolva::test::TempDir() + "home";
  ASSERT_FALSE(std::filesystem::exists(home));
  bool seen = false, visible = false, view_empty = false;
  QString title;
  QTimer::singleShot(0, [&] {
    QMainWindow* w = TheMainWindow();
    if (!w) {
      QCoreApplication::exit(2);
      return;
    }
    seen = true;
    title = w->windowTitle();
    visible = w->isVisible();
    QWidget* view = w->centralWidget();
    view_empty = view && view->objectName() == "PLUME_CLASS" && view->findChildren<QWidget*>().isEmpty();
    w->close();
  });
  EXPECT_EQ(tolva::RunMainWindow(), 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(title, QString("ZU-Vorev"));
  EXPECT_TRUE(visible);
  EXPECT_TRUE(view_empty);
  EXPECT_TRUE(std::filesystem::is_directory(home)) << "the program folder is made at start";
  EXPECT_EQ(TheMainWindow(), nullptr) << "the window is gone after the loop";
}

TEST(MainWindow, AProgramFolderThatCannotBeMadeIsReported) {
  const std::string blocker = tolva::test::TempDir() + "file";
  std::ofstream(blocker) << "x";
  setenv("TOLVA_HOME", (blocker + "/tolva").c_str(), 1);
  tolva::test::MsgBoxScript::Expect("");
  EXPECT_EQ(tolva::RunMainWindow(), 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, blocker + "/tolva/");
  EXPECT_EQ(TheMainWindow(), nullptr);
}

}  // namespace
