// The local time formatter. The time comes from the platform clock, which
// tests fix; the formats are the C locale's, as files need.
#include "core/db/pages/time_string.h"

#include <ctime>

#include "platform/clock.h"

int GetSystemTime_String(int mode, int size, char* buffer) {
  static const char* const kFormats[] = {"%Y/%m/%d", "%Y/%m/%d   %H:%M", "%Y/%m/%d   %H:%M:%S"};
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (mode < 0 || mode > 2) return 0;
  std::tm now = plat::ClockLocalTime();
  size_t n = std::strftime(buffer, static_cast<size_t>(size), kFormats[mode], &now);
  if (n == 0) buffer[0] = '\0';
  return static_cast<int>(n);
}
