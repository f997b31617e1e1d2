// The design's work area: a square of +-1500 mm about the origin, its edges
// inside. Moves and copies that would leave it are refused; element extents
// start from its limits.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

inline constexpr int32_t kWorkAreaLimit = 150000000;

inline bool InWorkArea(int64_t x, int64_t y) {
  return x >= -kWorkAreaLimit && x <= kWorkAreaLimit && y >= -kWorkAreaLimit && y <= kWorkAreaLimit;
}
inline bool InWorkArea(FmtXY p) { return InWorkArea(p.x, p.y); }
