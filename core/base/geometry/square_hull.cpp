// Andrew's monotone chain over the eight corners of the two end squares.
#include "core/base/geometry/square_hull.h"

#include <algorithm>

std::vector<FmtXY> SquareEndHull(FmtXY p, FmtXY q, int32_t h) {
  std::vector<FmtXY> pts;
  for (FmtXY o : {p, q})
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) pts.push_back({o.x + sx * h, o.y + sy * h});
  // Ordering by x, then y puts equal corners side by side for unique and gives the chain its sweep
  // order.
  std::sort(pts.begin(), pts.end(), [](FmtXY a, FmtXY b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  pts.erase(std::unique(pts.begin(), pts.end(), [](FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }),
            pts.end());
  auto cross = [](FmtXY o, FmtXY a, FmtXY b) {
    return (int64_t{a.x} - o.x) * (int64_t{b.y} - o.y) - (int64_t{a.y} - o.y) * (int64_t{b.x} - o.x);
  };
  std::vector<FmtXY> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The rightmost point is already in the hull; t keeps this pass from popping the lower chain.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The second pass ends on the starting corner again, so that repeat is cut.
  hull.resize(k - 1);
  return hull;
}
