// Where points lie against a region (see region_sides.h).
//
// NOTES ON THE DESIGN
//
// (1) The inside test answers -1 for a point more than 5 units off the
//     contour's box; a hole's answer turned round is then 1, which lowers
//     no answer. So a hole whose box, grown by 5, misses the point changes
//     nothing, and the grid files each hole by its grown box.
// (2) The grid has about one cell per box, square cells over the boxes'
//     extent, and files a box in every cell it meets: a hole as large as the
//     plane is filed in every cell, which is still as many entries as cells.
#include "core/void/region_sides.h"

#include <algorithm>
#include <cmath>


namespace {

// The inside test's reach beyond a contour's box.
constexpr int64_t kBoxReach = 5;

}  // namespace

BoxGrid::BoxGrid(const std::vector<MinMaxRect>& boxes) {
  if (boxes.empty()) return;
  int64_t x1 = boxes[0].maxx, y1 = boxes[0].maxy;
  x0_ = boxes[0].minx, y0_ = boxes[0].miny;
  for (const MinMaxRect& b : boxes) {
    x0_ = std::min<int64_t>(x0_, b.minx), y0_ = std::min<int64_t>(y0_, b.miny);
    x1 = std::max<int64_t>(x1, b.maxx), y1 = std::max<int64_t>(y1, b.maxy);
  }
  const double w = double(x1 - x0_ + 1), h = double(y1 - y0_ + 1), n = double(boxes.size());
  cell_ = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(w * h / n))));
  nx_ = (x1 - x0_) / cell_ + 1, ny_ = (y1 - y0_) / cell_ + 1;
  while (nx_ * ny_ > 4 * int64_t(boxes.size()) + 16) {
    cell_ *= 2;
    nx_ = (x1 - x0_) / cell_ + 1, ny_ = (y1 - y0_) / cell_ + 1;
  }
  start_.assign(size_t(nx_ * ny_) + 1, 0);
  const auto cells = [&](const MinMaxRect& b, auto fn) {
    for (int64_t y = Row(b.miny); y <= Row(b.maxy); ++y)
      for (int64_t x = Column(b.minx); x <= Column(b.maxx); ++x) fn(y * nx_ + x);
  };
  for (const MinMaxRect& b : boxes) cells(b, [&](int64_t c) { ++start_[size_t(c) + 1]; });
  for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  items_.resize(start_.back());
  std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
  for (size_t i = 0; i < boxes.size(); ++i) cells(boxes[i], [&](int64_t c) { items_[next[size_t(c)]++] = int32_t(i); });
}

int64_t BoxGrid::Column(int64_t x) const { return std::clamp<int64_t>((x - x0_) / cell_, 0, nx_ - 1); }
int64_t BoxGrid::Row(int64_t y) const { return std::clamp<int64_t>((y - y0_) / cell_, 0, ny_ - 1); }

int64_t BoxGrid::Cell(int64_t x, int64_t y) const {
  if (nx_ == 0 || x < x0_ || y < y0_) return -1;
  const int64_t cx = (x - x0_) / cell_, cy = (y - y0_) / cell_;
  if (cx >= nx_ || cy >= ny_) return -1;
  return cy * nx_ + cx;
}

namespace {

std::vector<MinMaxRect> GrownHoleBoxes(const Nuri* r) {
  std::vector<MinMaxRect> boxes;
  for (int32_t k = 1; k < r->count; ++k) {
    const MinMaxRect& b = (*r)[k]->box;
    boxes.push_back(MinMaxRect{int32_t(std::max<int64_t>(INT32_MIN, b.minx - kBoxReach)),
                               int32_t(std::max<int64_t>(INT32_MIN, b.miny - kBoxReach)),
                               int32_t(std::min<int64_t>(INT32_MAX, b.maxx + kBoxReach)),
                               int32_t(std::min<int64_t>(INT32_MAX, b.maxy + kBoxReach))});
  }
  return boxes;
}

}  // namespace

RegionSides::RegionSides(const Nuri* r) : r_(r), holes_(r->count > 1 ? GrownHoleBoxes(r) : std::vector<MinMaxRect>{}) {}

int RegionSides::operator()(int32_t x, int32_t y) const {
  if (r_->count < 1) return -1;
  const auto inside = [&](int32_t k) {
    if (testers_.empty()) testers_.resize(size_t(r_->count));
    std::unique_ptr<HeiroInsideTester>& t = testers_[size_t(k)];
    if (!t) t = std::make_unique<HeiroInsideTester>((*r_)[k], (*r_)[k]->box);
    return (*t)(x, y);
  };
  int side = inside(0);
  if (side < 0) return side;
  holes_.ForEachNear(x, y, [&](int32_t i) {
    if (side >= 0) side = std::min(side, -inside(i + 1));
  });
  return side;
}
