/*
 * Checks that the wall clock can be held at a chosen local time and released to the system's, and
 * that the coarse monotonic time advances across a sleep.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(Clock, CanBeFixedAndReleased) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 March 2024.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  plat::FixClock(t);
  std::tm now = plat::ClockLocalTime();
  EXPECT_EQ(now.tm_year, 124);
  EXPECT_EQ(now.tm_mon, 2);
  EXPECT_EQ(now.tm_mday, 5);
  EXPECT_EQ(now.tm_hour, 9);
  EXPECT_EQ(now.tm_min, 7);
  EXPECT_EQ(now.tm_sec, 3);
  // The weekday was left at 0 above, so the clock must work it out from the date.
  EXPECT_EQ(now.tm_wday, 2);  // a Tuesday
  std::time_t fixed = plat::ClockNow();
  std::tm back{};
  localtime_r(&fixed, &back);
  EXPECT_EQ(back.tm_mday, 5);
  EXPECT_EQ(back.tm_hour, 9);

  plat::ReleaseClock();
  EXPECT_LE(std::abs(plat::ClockNow() - std::time(nullptr)), 2);
}

TEST(Clock, TheCoarseTimeMovesOn) {
  const std::chrono::nanoseconds first = plat::CoarseMonotonic();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  const std::chrono::nanoseconds later = plat::CoarseMonotonic();
  // A few milliseconds fine: 40 ms are seen as at least 20.
  EXPECT_GE(later - first, std::chrono::milliseconds(20));
}

}  // namespace
