// The picks' grid of record boxes (record_grid.h).
//
// NOTES ON THE DESIGN
//
// (1) Cells hold about four items each; an item over many cells, or added
//     after the grid was laid, is tested by every query, until there are
//     enough of those to lay the grid again.
// (2) Item ids of one entry ascend with its records and entries with their
//     numbers, but items added again lie after the rest: answers are sorted
//     by the record.
#include "core/select/record_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kManyCells = 16;
constexpr size_t kLooseMost = 2048;

using Item = RecordGrid::Item;

bool Live(const Item& it) { return it.box[0] <= it.box[2]; }
bool Spread(const Item& it) { return it.box[0] == INT64_MIN; }

bool Meets(const Item& it, const int64_t q[4]) {
  return Live(it) && it.box[0] <= q[2] && it.box[2] >= q[0] && it.box[1] <= q[3] && it.box[3] >= q[1];
}

// The cell of a coordinate along one side of the grid, clamped to it.
int64_t CellOf(int64_t v, int64_t origin, int64_t side, int64_t n) {
  return std::clamp<int64_t>((v - origin) / side - (v < origin ? 1 : 0), 0, n - 1);
}

}  // namespace

void RecordGrid::Add(int32_t entry, int32_t rec, int32_t offset, const int64_t* box) {
  Item item{{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX}, entry, rec, offset};
  if (box) std::copy(box, box + 4, item.box);
  const auto id = uint32_t(items_.size());
  if (size_t(entry) >= itemsOf_.size()) itemsOf_.resize(size_t(entry) + 1);
  itemsOf_[size_t(entry)].push_back(id);
  items_.push_back(item);
  if (!box) always_.push_back(id);
  else if (laid_) loose_.push_back(id);
}

void RecordGrid::Drop(int32_t entry) {
  if (size_t(entry) >= itemsOf_.size()) return;
  for (uint32_t id : itemsOf_[size_t(entry)]) items_[id].box[0] = 1, items_[id].box[2] = 0;
  itemsOf_[size_t(entry)].clear();
}

void RecordGrid::Lay() {
  laid_ = true;
  loose_.clear(), cellStart_.clear(), cellItems_.clear();
  nx_ = ny_ = 0;
  int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
  size_t n = 0;
  for (const Item& it : items_) {
    if (!Live(it) || Spread(it)) continue;
    ++n;
    lo[0] = std::min(lo[0], it.box[0]), lo[1] = std::min(lo[1], it.box[1]);
    hi[0] = std::max(hi[0], it.box[2]), hi[1] = std::max(hi[1], it.box[3]);
  }
  if (n == 0) return;
  const double area = double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1);
  side_ = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(area / std::max<double>(1, double(n) / 4)))));
  x0_ = lo[0], y0_ = lo[1];
  nx_ = (hi[0] - lo[0]) / side_ + 1, ny_ = (hi[1] - lo[1]) / side_ + 1;
  std::vector<uint32_t> fill(size_t(nx_ * ny_) + 1, 0);
  const auto cells = [&](const Item& it, int64_t c[4]) {
    c[0] = CellOf(it.box[0], x0_, side_, nx_), c[1] = CellOf(it.box[1], y0_, side_, ny_);
    c[2] = CellOf(it.box[2], x0_, side_, nx_), c[3] = CellOf(it.box[3], y0_, side_, ny_);
    return (c[2] - c[0] + 1) * (c[3] - c[1] + 1) <= kManyCells;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t id = 0; id < items_.size(); ++id) {
      const Item& it = items_[id];
      int64_t c[4];
      if (!Live(it) || Spread(it)) continue;
      if (!cells(it, c)) {
        if (pass == 1) loose_.push_back(id);
        continue;
      }
      for (int64_t j = c[1]; j <= c[3]; ++j)
        for (int64_t i = c[0]; i <= c[2]; ++i) {
          const size_t cell = size_t(j * nx_ + i);
          if (pass == 0) ++fill[cell + 1];
          else cellItems_[fill[cell]++] = id;
        }
    }
    if (pass == 0) {
      for (size_t c = 1; c < fill.size(); ++c) fill[c] += fill[c - 1];
      cellStart_ = fill;
      cellItems_.resize(fill.back());
    }
  }
}

void RecordGrid::Settle() {
  std::erase_if(loose_, [&](uint32_t id) { return !Live(items_[id]); });
  std::erase_if(always_, [&](uint32_t id) { return !Live(items_[id]); });
  if (loose_.size() > std::max(kLooseMost, items_.size() / 8)) Lay();  // note 1
}

void RecordGrid::Query(const int64_t q[4], std::vector<uint32_t>* ids) const {
  ids->assign(always_.begin(), always_.end());
  for (uint32_t id : loose_)
    if (Meets(items_[id], q)) ids->push_back(id);
  if (nx_ > 0) {
    const int64_t i0 = CellOf(q[0], x0_, side_, nx_), i1 = CellOf(q[2], x0_, side_, nx_);
    const int64_t j0 = CellOf(q[1], y0_, side_, ny_), j1 = CellOf(q[3], y0_, side_, ny_);
    for (int64_t j = j0; j <= j1; ++j)
      for (int64_t i = i0; i <= i1; ++i)
        for (uint32_t k = cellStart_[size_t(j * nx_ + i)]; k < cellStart_[size_t(j * nx_ + i) + 1]; ++k)
          if (Meets(items_[cellItems_[k]], q)) ids->push_back(cellItems_[k]);
  }
  std::sort(ids->begin(), ids->end(), [&](uint32_t a, uint32_t b) {  // note 2
    const Item &x = items_[a], &y = items_[b];
    return x.entry != y.entry ? x.entry < y.entry : x.rec < y.rec;
  });
  ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
}
