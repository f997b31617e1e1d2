// The candidate index: a uniform grid of about one cell per item over the
// extent of the items' boxes, each item listed in every cell its box covers.
// A box that covers more than kMaxCells cells (a board-wide fill) is kept in
// a short list that every query tests directly, so no item costs more than
// kMaxCells entries.
//
// A query visits the cells its area covers and reports an item only from the
// first cell where the item's box and the area both lie (the lowest column
// and row of their common cells), so no item is reported twice and no state
// is shared between queries; the answer is then sorted.
#include "editor/drc/drc_index.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

constexpr int64_t kMaxCells = 64;
constexpr int32_t kMaxSide = 2048;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

DrcCheckArea Grown(const DrcCheckArea& b, int64_t m) {
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(int64_t{b.minX} - m), clamp(int64_t{b.minY} - m), clamp(int64_t{b.maxX} + m),
          clamp(int64_t{b.maxY} + m)};
}

}  // namespace

void DrcIndex::Build(std::vector<DrcCheckArea> boxes) {
  boxes_ = std::move(boxes);
  items_.clear();
  wide_.clear();
  cellStart_.clear();
  cols_ = rows_ = 0;
  if (boxes_.empty()) return;
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (const DrcCheckArea& b : boxes_) {
    minX = std::min<int64_t>(minX, b.minX), minY = std::min<int64_t>(minY, b.minY);
    maxX = std::max<int64_t>(maxX, b.maxX), maxY = std::max<int64_t>(maxY, b.maxY);
  }
  const int32_t side = std::clamp(static_cast<int32_t>(std::ceil(std::sqrt(double(boxes_.size())))), 1, kMaxSide);
  originX_ = minX, originY_ = minY;
  cellW_ = std::max<int64_t>(1, (maxX - minX) / side + 1);
  cellH_ = std::max<int64_t>(1, (maxY - minY) / side + 1);
  cols_ = static_cast<int32_t>((maxX - minX) / cellW_ + 1);
  rows_ = static_cast<int32_t>((maxY - minY) / cellH_ + 1);

  // Two passes over the boxes: count the entries of each cell, then place them.
  const size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
  cellStart_.assign(cells + 1, 0);
  auto forCells = [&](int32_t i, auto&& visit) {
    const DrcCheckArea& b = boxes_[static_cast<size_t>(i)];
    const int64_t c0 = (b.minX - originX_) / cellW_, c1 = (b.maxX - originX_) / cellW_;
    const int64_t r0 = (b.minY - originY_) / cellH_, r1 = (b.maxY - originY_) / cellH_;
    // Inverted boxes (a negative margin) and very wide ones are tested directly.
    if (c1 < c0 || r1 < r0 || (c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) return false;
    for (int64_t r = r0; r <= r1; ++r)
      for (int64_t c = c0; c <= c1; ++c) visit(static_cast<size_t>(r * cols_ + c));
    return true;
  };
  const int32_t n = Size();
  for (int32_t i = 0; i < n; ++i)
    if (!forCells(i, [&](size_t cell) { ++cellStart_[cell + 1]; })) wide_.push_back(i);
  for (size_t c = 1; c <= cells; ++c) cellStart_[c] += cellStart_[c - 1];
  items_.resize(static_cast<size_t>(cellStart_[cells]));
  std::vector<int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int32_t i = 0; i < n; ++i) forCells(i, [&](size_t cell) { items_[static_cast<size_t>(fill[cell]++)] = i; });
}

void DrcIndex::Query(const DrcCheckArea& area, std::vector<int32_t>* out) const {
  out->clear();
  const int32_t n = Size();
  if (DrcIndex_Literal() != 0) {
    out->resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) (*out)[static_cast<size_t>(i)] = i;
    return;
  }
  if (n == 0 || area.minX > area.maxX || area.minY > area.maxY) return;
  for (int32_t i : wide_)
    if (DrcIndex_Meets(boxes_[static_cast<size_t>(i)], area)) out->push_back(i);
  const int64_t c0 = std::max<int64_t>(0, FloorDiv(area.minX - originX_, cellW_));
  const int64_t c1 = std::min<int64_t>(cols_ - 1, FloorDiv(area.maxX - originX_, cellW_));
  const int64_t r0 = std::max<int64_t>(0, FloorDiv(area.minY - originY_, cellH_));
  const int64_t r1 = std::min<int64_t>(rows_ - 1, FloorDiv(area.maxY - originY_, cellH_));
  for (int64_t r = r0; r <= r1; ++r) {
    for (int64_t c = c0; c <= c1; ++c) {
      const size_t cell = static_cast<size_t>(r * cols_ + c);
      for (int32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const int32_t i = items_[static_cast<size_t>(k)];
        const DrcCheckArea& b = boxes_[static_cast<size_t>(i)];
        if (!DrcIndex_Meets(b, area)) continue;
        // Report from the first common cell only.
        const int64_t bc = (b.minX - originX_) / cellW_, br = (b.minY - originY_) / cellH_;
        if (c != std::max(c0, bc) || r != std::max(r0, br)) continue;
        out->push_back(i);
      }
    }
  }
  std::sort(out->begin(), out->end());
}

DrcCheckArea DrcIndex_PadBox(const DrcFlashRec& pad, int32_t margin) {
  return Grown({pad.x, pad.y, pad.x, pad.y}, margin);
}

DrcCheckArea DrcIndex_LineBox(const DRCLA& prim, int32_t margin) {
  if ((prim.flags & kDrclaFlagArc) != 0) {
    const int64_t r = int64_t{prim.length} + 3;
    return Grown({prim.dx, prim.dy, prim.dx, prim.dy}, r + margin);
  }
  return Grown({std::min(prim.x1, prim.x2), std::min(prim.y1, prim.y2), std::max(prim.x1, prim.x2),
                std::max(prim.y1, prim.y2)},
               margin);
}

DrcCheckArea DrcIndex_FillBox(const DrcFillPiece& piece, int32_t margin) {
  return DrcArea_FillApartBox(piece, margin);
}

void DrcIndex_BuildPads(DrcIndex* index, const DrcFlashRec* pads, int32_t count, int32_t margin) {
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) boxes.push_back(DrcIndex_PadBox(pads[i], margin));
  index->Build(std::move(boxes));
}

void DrcIndex_BuildLines(DrcIndex* index, const DRCLA* prims, int32_t count, int32_t margin) {
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) boxes.push_back(DrcIndex_LineBox(prims[i], margin));
  index->Build(std::move(boxes));
}

void DrcIndex_BuildFills(DrcIndex* index, const DrcFillPiece* pieces, int32_t count, int32_t margin) {
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) boxes.push_back(DrcIndex_FillBox(pieces[i], margin));
  index->Build(std::move(boxes));
}

int DrcIndex_SetLiteral(int literal) {
  int& s = DrcKept_Get().indexLiteral;
  const int was = s;
  s = literal != 0 ? 1 : 0;
  return was;
}

int DrcIndex_Literal() { return DrcKept_Get().indexLiteral; }
