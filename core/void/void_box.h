// The box tests every operation of the void engine makes before it looks at
// edges: boxes that do not meet (after growing by a reach) leave the
// contours apart.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

inline bool BoxesMeet(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

inline MinMaxRect Grown(const MinMaxRect& b, int32_t d) {
  return MinMaxRect{b.minx - d, b.miny - d, b.maxx + d, b.maxy + d};
}
