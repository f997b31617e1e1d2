// The round lock and the auto lock applied to cursor points while traces and
// figure lines are drawn.
//
// NOTES ON THE DESIGN
// (1) The round lock snaps to eight directions by slope bands (0.4 and 2.5 are
//     the band edges); the diagonal's length comes from the cursor coordinate
//     of the axis the segment runs closer to.
// (2) The auto lock returns the corner of a two-leg path whose legs are
//     allowed directions; near a diagonal (within about 7.4 degrees) it leaves
//     the point alone so the caller can fall back to the round lock.
#include "core/base/geometry/angle_lock.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/geometry/angle_lock_settings.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"

namespace {

int32_t Sum(int64_t a, int64_t b) { return static_cast<int32_t>(a + b); }

}  // namespace

FmtXY MP_RoundLock(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t dx, int32_t dy) {
  double g = dx == x0 ? (dy > y0 ? 3.0 : -3.0) : (double(dy) - y0) / (double(dx) - x0);
  int64_t run = int64_t{cx} - x0, rise = int64_t{cy} - y0;
  if (g > 2.5 || g < -2.5) return FmtXY{x0, cy};
  if (g >= 1) return FmtXY{Sum(x0, rise), cy};
  if (g >= 0.4) return FmtXY{cx, Sum(y0, run)};
  if (g >= -0.4) return FmtXY{cx, y0};
  if (g >= -1) return FmtXY{cx, Sum(y0, -run)};
  return FmtXY{Sum(x0, -rise), cy};
}

int MP_IsAbleToAutoLock(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int64_t ax = std::llabs(int64_t{x1} - x0), ay = std::llabs(int64_t{y1} - y0);
  int64_t lo = std::min(ax, ay), hi = std::max(ax, ay);
  if (lo == 0) return 1;
  return double(hi) / double(lo) >= 1.3 ? 1 : 0;
}

FmtXY MP_AutoLockCorner(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int axis_first, int lock_angle) {
  if (!MP_IsAbleToAutoLock(x0, y0, x1, y1)) return FmtXY{x1, y1};
  int64_t ax = std::llabs(int64_t{x1} - x0), ay = std::llabs(int64_t{y1} - y0);
  bool diagonals = lock_angle == 45;
  switch (Get_AngleCode16(x0, y0, x1, y1)) {
    case 1: case 15: ay = -ay; [[fallthrough]];
    case 7: case 9:  // shallow: a horizontal leg and a diagonal one
      if (diagonals) return axis_first ? FmtXY{Sum(x1, ay), y0} : FmtXY{Sum(x0, -ay), y1};
      return axis_first ? FmtXY{x1, y0} : FmtXY{x0, y1};
    case 3: case 5: ax = -ax; [[fallthrough]];
    case 11: case 13:  // steep: a vertical leg and a diagonal one
      if (diagonals) return axis_first ? FmtXY{x0, Sum(y1, ax)} : FmtXY{x1, Sum(y0, -ax)};
      return axis_first ? FmtXY{x0, y1} : FmtXY{x1, y0};
    case 2: case 6: case 10: case 14:  // exact diagonals
      if (diagonals) return FmtXY{x1, y1};
      return axis_first ? FmtXY{x1, y0} : FmtXY{x0, y1};
    default:  // along an axis
      return FmtXY{x1, y1};
  }
}

FmtXY MP_RoundAutoLock(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int mode = AngleLockMode();
  if (mode != kLockModeAutoAxisFirst && mode != kLockModeAutoDiagonalFirst) return FmtXY{x1, y1};
  return MP_AutoLockCorner(x0, y0, x1, y1, mode == kLockModeAutoAxisFirst ? 1 : 0, AngleLockAngle());
}
