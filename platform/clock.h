// The clock: the one source of the dates and times the program writes into
// files and logs, so tests can fix it.
#pragma once
#include <chrono>
#include <ctime>

namespace plat {

// Seconds since the epoch: the real time, or the fixed time while one is set.
std::time_t ClockNow();
// The current local time, broken down (from the fixed local time while one is set).
std::tm ClockLocalTime();
// The milliseconds within the current second (0 while the clock is fixed), for
// time stamps of log lines.
int ClockMillisecond();

// A monotonic time a few milliseconds fine, for callers that ask very often
// whether a frame of the screen has passed: the system's coarse clock, far
// cheaper to read than the precise one. Not fixed by FixClock.
std::chrono::nanoseconds CoarseMonotonic();

// Fixes the clock at a local time until ReleaseClock (tests).
void FixClock(const std::tm& local);
void ReleaseClock();

}  // namespace plat
