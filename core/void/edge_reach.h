// Where the on-edge rule of an edge can hold: the box of a line's ends, or
// of an arc's ends and circle, grown by the rule's 5 units and one more for
// the rounding of points worked out in doubles. The quick rejections of the
// edge rules, the split's listing of the edges a crossing may lie on and the
// inside test's listing all take this one box, so that each passes over
// exactly the edges the exact rule would refuse.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"

inline constexpr int32_t kOnEdgeReach = kGeoNearUnits + 1;

// A line's ends' box, or an arc's (of positive radius) circle's box and its
// ends, in 64 bits so that the reach never wraps.
struct EdgeExtent {
  int64_t x0, y0, x1, y1;
};

[[gnu::always_inline]] inline EdgeExtent EdgeExtentOf(const HeiroVertex& v, int32_t wx, int32_t wy) {
  EdgeExtent e{std::min(v.x, wx), std::min(v.y, wy), std::max(v.x, wx), std::max(v.y, wy)};
  if (v.kind != kHeiroLine && v.radius > 0) {
    e.x0 = std::min<int64_t>(e.x0, int64_t{v.cx} - v.radius);
    e.y0 = std::min<int64_t>(e.y0, int64_t{v.cy} - v.radius);
    e.x1 = std::max<int64_t>(e.x1, int64_t{v.cx} + v.radius);
    e.y1 = std::max<int64_t>(e.y1, int64_t{v.cy} + v.radius);
  }
  return e;
}

[[gnu::always_inline]] inline EdgeExtent EdgeExtentOf(const HeiroVertex& v, const HeiroVertex& w) {
  return EdgeExtentOf(v, w.x, w.y);
}

// The extent grown by the on-edge reach.
inline EdgeExtent OnEdgeReachOf(const EdgeExtent& e) {
  return EdgeExtent{e.x0 - kOnEdgeReach, e.y0 - kOnEdgeReach, e.x1 + kOnEdgeReach, e.y1 + kOnEdgeReach};
}
