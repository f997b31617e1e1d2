// The primary screen's size as the offscreen platform reports it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/screen.h"

namespace {

TEST(Screen, PrimaryScreenSizeIsTheApplicationsScreen) {
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  QSize want = QGuiApplication::primaryScreen()->size();
  plat::ScreenSize s = plat::PrimaryScreenSize();
  EXPECT_EQ(s.width, want.width());
  EXPECT_EQ(s.height, want.height());
  EXPECT_GT(s.width, 0);
  EXPECT_GT(s.height, 0);
}

}  // namespace
