// The program's clock and its test override.
#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <mutex>
#include <optional>

namespace plat {
namespace {

// Guards g_fixed, which tests may set or release while other threads read the clock.
std::mutex g_mutex;
std::optional<std::tm> g_fixed;

}  // namespace

std::tm ClockLocalTime() {
  {
    std::lock_guard<std::mutex> g(g_mutex);
    if (g_fixed) return *g_fixed;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

int ClockMillisecond() {
  {
    std::lock_guard<std::mutex> g(g_mutex);
    // A fixed clock has no running fraction, so stamps made under it repeat exactly.
    if (g_fixed) return 0;
  }
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // The remainder is the part within the second: 12345 ms since the epoch gives 345.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
}

std::time_t ClockNow() {
  {
    std::lock_guard<std::mutex> g(g_mutex);
    if (g_fixed) {
      // mktime rewrites its argument, so it gets a copy and the fixed time stays as set.
      std::tm copy = *g_fixed;
      copy.tm_isdst = -1;
      return std::mktime(&copy);
    }
  }
  return std::time(nullptr);
}

void FixClock(const std::tm& local) {
  std::tm t = local;
  // -1 lets mktime work out from the time zone whether daylight saving applies, whatever the
  // caller's field held.
  t.tm_isdst = -1;
  // Tried on a copy, so the caller's fields are kept when mktime cannot convert them; otherwise 32
  // January becomes 1 February.
  std::tm normal = t;
  // Normalise the fields (and fill the weekday) as a real local time would have them.
  if (std::mktime(&normal) != static_cast<std::time_t>(-1)) t = normal;
  std::lock_guard<std::mutex> g(g_mutex);
  g_fixed = t;
}

void ReleaseClock() {
  std::lock_guard<std::mutex> g(g_mutex);
  g_fixed.reset();
}

std::chrono::nanoseconds CoarseMonotonic() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace plat
