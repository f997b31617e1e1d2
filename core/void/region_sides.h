// Where many points lie against one region (an outline and its holes): the
// inside test of each contour, with the holes filed by a grid of their boxes
// so that a point is tested only against the holes whose boxes reach it. A
// plane voided round thousands of vias has thousands of holes, and testing
// every point against every hole grows with their square.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"
#include "core/void/point_inside.h"

// Boxes filed by the cells of a grid they meet: the boxes that may hold a
// point are those filed in its cell.
class BoxGrid {
 public:
  explicit BoxGrid(const std::vector<MinMaxRect>& boxes);
  // Calls fn(index) for each box filed in the point's cell (none off the
  // grid); the caller tests the box itself.
  template <typename Fn>
  void ForEachNear(int64_t x, int64_t y, Fn fn) const {
    const int64_t c = Cell(x, y);
    if (c < 0) return;
    for (uint32_t k = start_[size_t(c)]; k < start_[size_t(c) + 1]; ++k) fn(items_[k]);
  }

 private:
  int64_t Column(int64_t x) const;
  int64_t Row(int64_t y) const;
  int64_t Cell(int64_t x, int64_t y) const;

  int64_t x0_ = 0, y0_ = 0, cell_ = 1, nx_ = 0, ny_ = 0;
  std::vector<uint32_t> start_;  // the items of cell c: [start_[c], start_[c + 1])
  std::vector<int32_t> items_;
};

// The region's contours' derived data must be current and stay so while the
// object lives (the region stays the caller's). One object serves one
// thread: each contour is asked through a tester of its own (the points
// asked about are mostly those of a contour of like extent, and a large
// outline tested edge by edge for each of its neighbour's points costs the
// square of their sizes).
class RegionSides {
 public:
  explicit RegionSides(const Nuri* r);
  // 1 inside, 0 within the inside test's 5 units of its boundary, -1
  // outside: the least of the outline's answer and each hole's answer
  // turned round, as testing every contour gives.
  int operator()(int32_t x, int32_t y) const;

 private:
  const Nuri* r_;
  BoxGrid holes_;
  mutable std::vector<std::unique_ptr<HeiroInsideTester>> testers_;  // by contour, made when first asked
};
