// Ids of points bucketed in square cells, so that the points within a box
// around a point are found among a few cells instead of in a walk over all
// of them. Ids come back ascending: the order of the walk they stand for.
#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

class NearIndex {
 public:
  explicit NearIndex(int32_t cell) : cell_(cell) {}

  void Add(int32_t x, int32_t y, int32_t id) { cells_[Key(CellOf(x), CellOf(y))].push_back(id); }

  // Every id added with a point whose x and y both lie within reach of
  // (x, y) (and others of the same cells), ascending, each once.
  void Near(int32_t x, int32_t y, int32_t reach, std::vector<int32_t>& out) const {
    out.clear();
    const int64_t x0 = CellOf(int64_t{x} - reach), x1 = CellOf(int64_t{x} + reach);
    const int64_t y0 = CellOf(int64_t{y} - reach), y1 = CellOf(int64_t{y} + reach);
    for (int64_t i = x0; i <= x1; ++i)
      for (int64_t j = y0; j <= y1; ++j)
        if (const auto it = cells_.find(Key(i, j)); it != cells_.end())
          out.insert(out.end(), it->second.begin(), it->second.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  int64_t CellOf(int64_t v) const { return v >= 0 ? v / cell_ : (v - cell_ + 1) / cell_; }
  static int64_t Key(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }

  int64_t cell_;
  std::unordered_map<int64_t, std::vector<int32_t>> cells_;
};
