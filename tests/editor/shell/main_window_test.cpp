/*
 * Runs the real main window on Qt: its whole life through RunMainWindow, a start that fails, and a
 * window made and destroyed by hand. RunMainWindow blocks until its event loop ends, so the first
 * test queues its inspection as a timer beforehand and closes the window from there. Message boxes
 * are answered by MsgBoxScript, which must be told what to expect before the box comes up. The
 * last test pumps events itself, because the command thread answers at its own pace.
 */
#include "editor/shell/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/shell/din_request.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "platform/window_class.h"
#include "tests/support/test_env.h"

namespace {

// Finds the window among the top-level widgets by type and object name. Null means that it does
// not exist, which the tests also use to prove that it is gone.
QMainWindow* TheMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->objectName() == "QNTolva_CLASS") return main;
  return nullptr;
}

QRect RectOf(const MainRect& r) { return QRect(r.x, r.y, r.width, r.height); }

TEST(MainWindow, StartsWithItsTitleAndChildrenAndClosingEndsTheLoop) {
  const std::string home = tolva::test::TempDir() + "home";
  // The folder must be absent at first, or finding it later would not show that the start made it.
  ASSERT_FALSE(std::filesystem::exists(home));
  bool seen = false, visible = false, has_view = false;
  QString title;
  QTimer::singleShot(0, [&] {
    QMainWindow* w = TheMainWindow();
    if (!w) {
      // Without a window nothing would ever end the loop. Exit code 2 ends it and fails the
      // comparison with 0 below, so the test cannot hang.
      QCoreApplication::exit(2);
      return;
    }
    seen = true;
    // Copied out here because the window no longer exists once the loop has returned.
    title = w->windowTitle();
    visible = w->isVisible();
    has_view = w->findChild<QWidget*>("PLUME_CLASS") != nullptr;
    w->close();
  });
  tolva::test::MsgBoxScript::Expect("登録は済みましたか？", plat::IDOK);
  EXPECT_EQ(tolva::RunMainWindow(), 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(title, QString("ZU-Vorev - [] - Ver.16.001.008"));
  EXPECT_TRUE(visible);
  EXPECT_TRUE(has_view);
  EXPECT_TRUE(std::filesystem::is_directory(home)) << "the program folder is made at start";
  EXPECT_EQ(TheMainWindow(), nullptr) << "the window is gone after the loop";
  // The core library's load-time set-up has run.
  EXPECT_NE(plat::FindWindowClass("QNWheader"), 0);
}

TEST(MainWindow, AProgramFolderThatCannotBeMadeIsReported) {
  // A regular file stands where the parent folder should be, so no folder can be made beneath it.
  // The start must end with 1, show one message captioned with the path and create no window.
  const std::string blocker = tolva::test::TempDir() + "file";
  std::ofstream(blocker) << "x";
  setenv("TOLVA_HOME", (blocker + "/tolva").c_str(), 1);
  tolva::test::MsgBoxScript::Expect("");
  EXPECT_EQ(tolva::RunMainWindow(), 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, blocker + "/tolva/");
  EXPECT_EQ(TheMainWindow(), nullptr);
}

TEST(MainWindow, ResizedChildrenLieWhereTheLayoutPutsThemAndTheMarginScrolls) {
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(START_CONTINUE));
  ASSERT_NE(w, nullptr);
  w->show();
  w->resize(900, 650);
  QApplication::processEvents();
  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  QWidget* client = w->findChild<QWidget*>("client");
  ASSERT_NE(client, nullptr);
  // The layout is worked out on a copy, so the live state keeps the rectangles that the resize
  // gave it and the widgets can be compared with an independent result. The client's size is used,
  // since the window's own size need not equal it.
  MainWndState expect = *st;
  MAIN_LayoutAtCreate(&expect, client->width(), client->height(), st->btnBarRect.height);
  const std::pair<const char*, MainRect> children[] = {
      {"BtnFunc_CLASS", expect.btnBarRect}, {"Setting_Class", expect.setBarRect}, {"135", expect.menuListRect},
      {"Atr_CLASS", expect.atrBarRect},     {"114", expect.statusBarRect},        {"PLUME_CLASS", expect.viewRect}};
  for (const auto& [name, r] : children) {
    QWidget* child = client->findChild<QWidget*>(name);
    ASSERT_NE(child, nullptr) << name;
    // In a narrow client the status bar's width can be negative, and no widget can have such a
    // geometry.
    if (r.width > 0) {
      EXPECT_EQ(child->geometry(), RectOf(r)) << name;
    }
  }
  // 101 hidden panels named by their template.
  EXPECT_NE(client->findChild<QWidget*>("250"), nullptr);
  EXPECT_FALSE(client->findChild<QWidget*>("274")->isVisible());

  // The command thread's root waits for a menu command once the window exists.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DIN_IsWaiting(DIN_TopRequest()) != 0; }));
  // The view starts one character width from the left, so half of that lies inside the margin, at
  // mid-height and clear of the corners.
  const QPoint left_margin(st->charWidth / 2, client->height() / 2);
  // The move is sent to the client itself: a pointer moved by the platform
  // brings no event when it already lies there (an earlier test may have left
  // it at this very place).
  QMouseEvent move(QEvent::MouseMove, QPointF(left_margin), client->mapToGlobal(QPointF(left_margin)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(client, &move);
  EXPECT_EQ(client->property("cursorId").toInt(), 114);
  QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, left_margin);
  // The router answers the waiting root with the scroll of the left edge.
  ASSERT_TRUE(tolva::test::PumpEventsUntil(
      [] { return DIN_GetAnswerKind(DIN_TopRequest()) == DIN_ANS_SCROLL; }));
  EXPECT_EQ(DIN_GetAnswerValue(DIN_TopRequest()), 1);
  tolva::MAIN_DestroyWindow(w);
  // Destroying the window must also withdraw the global state.
  EXPECT_EQ(MAIN_GetState(), nullptr);
}

}  // namespace
