#include "core/base/geometry/angle_lock.h"

#include <gtest/gtest.h>

#include "core/base/geometry/angle_lock_settings.h"
#include "core/base/geometry/geometry_internal.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(RoundLock, SlopeBandsSnapToEightDirections) {
  struct Case {
    int32_t cx, cy;
    FmtXY want;
  } cases[] = {
      {1000, 400, {1000, 1000}},     // slope 0.4: diagonal, length from x
      {1000, 399, {1000, 0}},        // just below: horizontal
      {1000, 2500, {2500, 2500}},    // slope 2.5: diagonal, length from y
      {1000, 2501, {0, 2501}},       // just above: vertical
      {0, 500, {0, 500}},            // straight up
      {0, -500, {0, -500}},          // straight down
      {1000, -400, {1000, 0}},       // -0.4 is still horizontal
      {1000, -401, {1000, -1000}},
      {1000, -1000, {1000, -1000}},
      {1000, -1001, {1001, -1001}},  // steeper than -1: length from y
      {1000, -2501, {0, -2501}},
      {-1000, 400, {-1000, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(MP_RoundLock(0, 0, c.cx, c.cy, c.cx, c.cy), c.want) << c.cx << "," << c.cy;
  // The direction point decides the band; the cursor gives the length.
  EXPECT_EQ(MP_RoundLock(0, 0, 1003, 998, 1000, 1000), (FmtXY{998, 998}));
  EXPECT_EQ(MP_RoundLock(100, 100, 150, 900, 100, 100), (FmtXY{100, 900}));  // no direction: vertical
}

TEST(AutoLock, AbleAwayFromTheDiagonals) {
  struct Case {
    int32_t x, y;
    int want;
  } cases[] = {{1300, 1000, 1}, {1299, 1000, 0}, {500, 0, 1}, {0, 0, 1}, {1000, 1300, 1}, {-1300, 1000, 1}, {-1000, -1000, 0}};
  for (const Case& c : cases) EXPECT_EQ(MP_IsAbleToAutoLock(0, 0, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(AutoLock, CornerOfTheTwoLegPath) {
  struct Case {
    int32_t x1, y1;
    int angle;
    FmtXY axis_first, diagonal_first;
  } cases[] = {
      {1000, 200, 45, {800, 0}, {200, 200}},  // code 1
      {-1000, 200, 45, {-800, 0}, {-200, 200}},  // code 7
      {-1000, -200, 45, {-800, 0}, {-200, -200}},  // code 9
      {1000, -200, 45, {800, 0}, {200, -200}},  // code 15
      {200, 1000, 45, {0, 800}, {200, 200}},  // code 3
      {-200, 1000, 45, {0, 800}, {-200, 200}},  // code 5
      {-200, -1000, 45, {0, -800}, {-200, -200}},  // code 11
      {200, -1000, 45, {0, -800}, {200, -200}},  // code 13
      {1000, 200, 90, {1000, 0}, {0, 200}},  // axis legs only
      {200, 1000, 90, {0, 1000}, {200, 0}},
      {1000, 900, 45, {1000, 900}, {1000, 900}},  // near a diagonal: left alone
      {5000, 50, 45, {5000, 50}, {5000, 50}},  // along an axis
      {50, 20, 90, {50, 20}, {50, 20}},  // shorter than 100: counts as an axis
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MP_AutoLockCorner(0, 0, c.x1, c.y1, 1, c.angle), c.axis_first) << c.x1 << "," << c.y1;
    EXPECT_EQ(MP_AutoLockCorner(0, 0, c.x1, c.y1, 0, c.angle), c.diagonal_first) << c.x1 << "," << c.y1;
  }
  EXPECT_EQ(MP_AutoLockCorner(100, 100, 1100, 300, 1, 45), (FmtXY{900, 100}));  // relative to the start
}

class AutoLockSettings : public ::testing::Test {
 protected:
  void TearDown() override { SetAngleLockSettings(0, 45); }
};

TEST_F(AutoLockSettings, DefaultsAreTheEnvironmentTableDefaults) {
  EXPECT_EQ(AngleLockMode(), 0);
  EXPECT_EQ(AngleLockAngle(), 45);
  EXPECT_EQ(MP_RoundAutoLock(0, 0, 1000, 200), (FmtXY{1000, 200}));
}

TEST_F(AutoLockSettings, ModeAndAngleComeFromTheSettings) {
  struct Case {
    int mode, angle;
    FmtXY want;
  } cases[] = {
      {0, 45, {1000, 200}}, {1, 45, {1000, 200}}, {4, 45, {1000, 200}},  // not an auto lock mode
      {2, 45, {800, 0}},    {3, 45, {200, 200}},  {2, 90, {1000, 0}},   {3, 90, {0, 200}},
  };
  for (const Case& c : cases) {
    SetAngleLockSettings(c.mode, c.angle);
    EXPECT_EQ(MP_RoundAutoLock(0, 0, 1000, 200), c.want) << c.mode << "/" << c.angle;
  }
}

}  // namespace
