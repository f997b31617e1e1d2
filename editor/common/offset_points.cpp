// Point tests on design coordinates. Differences are taken in 64 bits (or
// doubles) so that points at opposite corners of the work area cannot wrap.
#include "editor/common/offset_points.h"

#include <cstdlib>

int OffsetCompare(int32_t cx, int32_t cy, int32_t r, int32_t px, int32_t py) {
  const double dx = static_cast<double>(px) - cx;
  const double dy = static_cast<double>(py) - cy;
  const double d2 = dx * dx + dy * dy;
  const double r2 = static_cast<double>(r) * r;
  if (d2 > r2) return 1;
  if (d2 < r2) return -1;
  return 0;
}

bool OffsetNear(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t ax = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t ay = std::llabs(static_cast<int64_t>(y2) - y1);
  return ax <= 1000 && ax + ay <= 1000;
}

int PntEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2 ? 1 : 0; }
