/*
 * Tests window classes that are registered by name and then used to create Qt widgets. A class
 * brings a painter and a background colour, and the result is checked by drawing a window into an
 * image and reading pixels. Names are matched without regard to case, and the failing calls give 0
 * or null.
 */
#include "platform/window_class.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <thread>

#include "tests/support/test_env.h"

namespace {

// Each test registers its own class: registrations last for the process.
TEST(WindowClass, RegistersOnceByNameWithoutCase) {
  uint16_t atom = plat::RegisterWindowClass({"TestOnce", nullptr, 0});
  // Atoms of named classes start at 0xC000 as on Windows, which leaves 0 free to mean failure.
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(plat::RegisterWindowClass({"TESTONCE", nullptr, 0}), 0);
  EXPECT_EQ(plat::FindWindowClass("testonce"), atom);
  EXPECT_EQ(plat::FindWindowClass("NoSuchClass"), 0);
  EXPECT_EQ(plat::RegisterWindowClass({"", nullptr, 0}), 0);
}

TEST(WindowClass, WindowsPaintThroughTheirClass) {
  std::atomic<int> paints{0};
  // The painter refers to the local 'paints', but the registration outlasts this test. No window
  // of this class may remain to be painted after the test returns.
  plat::RegisterWindowClass({"TestPainted",
                             [&](plat::Hwnd w, plat::Dc& dc) {
                               ++paints;
                               plat::Rect r = plat::GetClientRect(w);
                               dc.SetBkColor(plat::Rgb(0, 0, 255));
                               // The window is 40 wide, so this covers x from 20 to 40: pixel 5
                               // keeps the green background and pixel 30 turns blue.
                               plat::Rect right_half{r.right / 2, 0, r.right, r.bottom};
                               // With ETO_OPAQUE an empty text still fills the rectangle with the
                               // background colour.
                               dc.ExtTextOut(0, 0, plat::ETO_OPAQUE, &right_half, "");
                             },
                             plat::Rgb(0, 255, 0)});
  QWidget parent;
  parent.resize(100, 50);
  plat::Hwnd w = plat::CreateClassWindow("testpainted", "見出し", 10, 5, 40, 20, &parent, 1002);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(plat::GetWindowText(w), "見出し");
  EXPECT_EQ(plat::GetClientRect(w), (plat::Rect{0, 0, 40, 20}));
  // The window was created as "testpainted", but the class keeps the spelling it was registered
  // with.
  EXPECT_EQ(plat::GetClassName(w), "TestPainted");
  EXPECT_EQ(static_cast<QWidget*>(w)->objectName(), "id1002");
  // grab() draws the widget even though it was never shown, so no event loop is needed for the
  // painter to run.
  QImage shot = static_cast<QWidget*>(w)->grab().toImage();
  EXPECT_GE(paints.load(), 1);
  EXPECT_EQ(QColor(shot.pixel(5, 10)), QColor(0, 255, 0));   // class background
  EXPECT_EQ(QColor(shot.pixel(30, 10)), QColor(0, 0, 255));  // the class's own painting
  plat::SetWindowText(w, "x");
  EXPECT_EQ(plat::GetWindowText(w), "x");
  plat::DestroyWindow(w);
  // No events run since DestroyWindow, so the widget must be gone at once and not merely marked
  // for later deletion.
  EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

TEST(WindowClass, AWorkerThreadCanCreateAWindow) {
  plat::RegisterWindowClass({"TestFromWorker", nullptr, plat::Rgb(255, 255, 255)});
  std::atomic<bool> done{false};
  plat::Hwnd made = nullptr;
  std::thread worker([&] {
    made = plat::CreateClassWindow("TestFromWorker", "t", 0, 0, 10, 10, nullptr, 1);
    done = true;
  });
  // Qt widgets must live on the UI thread, so the worker's call needs this thread to run events; a
  // join placed first could wait forever.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return done.load(); }));
  worker.join();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(static_cast<QWidget*>(made)->thread(), QCoreApplication::instance()->thread());
  plat::DestroyWindow(made);
  EXPECT_EQ(plat::CreateClassWindow("Unregistered", "t", 0, 0, 1, 1, nullptr, 1), nullptr);
}

}  // namespace
