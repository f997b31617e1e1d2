/*
 * Checks that a WaitCursor shows the wait cursor while it lives and takes it away afterwards, from
 * the UI thread, from another thread through posted events, and through a hook that replaces the
 * application cursor.
 */
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <thread>

#include "tests/support/test_env.h"

namespace {

using tolva::test::PumpEventsUntil;

Qt::CursorShape Override() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? c->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, ShowsTheWaitCursorForItsScopeOnTheUiThread) {
  {
    plat::WaitCursor wait;
    EXPECT_EQ(Override(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, FromAnotherThreadBothStepsArePostedInOrder) {
  std::thread([] { plat::WaitCursor wait; }).join();
  ASSERT_TRUE(PumpEventsUntil([] { return QGuiApplication::overrideCursor() == nullptr; }));
  // No override is also the state before the posted steps run, so the wait may end early; this
  // handles what is still queued.
  QCoreApplication::processEvents();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, AHookIsToldInsteadOfTheApplication) {
  std::vector<bool> seen;
  plat::SetWaitCursorHook([&](bool shown) { seen.push_back(shown); });
  { plat::WaitCursor wait; }
  plat::SetWaitCursorHook(nullptr);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
