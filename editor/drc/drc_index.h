// The candidate index of the design rule check: a uniform grid over the boxes
// of one list of check shapes, so that a pair check asks for the items that
// can meet its check area instead of walking the whole list.
//
// Each item's box is the widest box the check area tests of that shape can
// admit (a pad's centre, a line's ends widened by half its width, an arc's
// full circle, a fill's outer contour), grown by a margin that the caller
// makes at least the largest growth any of its checks adds. A query answers
// the indexes whose box meets the area (borders included) in ascending
// order, so a pair check that runs its own box test on the answer, in that
// order, does what its walk over the whole list would do.
//
// With DrcIndex_SetLiteral(1) every query answers every index, which is that
// walk itself. Queries read the index only: several threads may query one
// index at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/drc/drc_area.h"

struct DrcFlashRec;
struct DrcFillPiece;

class DrcIndex {
 public:
  // Builds the grid over the boxes (already grown); the items keep their
  // positions in 'boxes' as indexes.
  void Build(std::vector<DrcCheckArea> boxes);
  // The indexes whose box meets the area, ascending, into *out (cleared first).
  void Query(const DrcCheckArea& area, std::vector<int32_t>* out) const;
  int32_t Size() const { return static_cast<int32_t>(boxes_.size()); }
  const DrcCheckArea& Box(int32_t i) const { return boxes_[static_cast<size_t>(i)]; }

 private:
  std::vector<DrcCheckArea> boxes_;
  int64_t originX_ = 0, originY_ = 0;
  int64_t cellW_ = 1, cellH_ = 1;
  int32_t cols_ = 0, rows_ = 0;
  std::vector<int32_t> cellStart_;  // items of cell c: items_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<int32_t> items_;
  std::vector<int32_t> wide_;  // items spanning too many cells, tested one by one
};

// Boxes of the shape lists, grown by 'margin'.
DrcCheckArea DrcIndex_PadBox(const DrcFlashRec& pad, int32_t margin);
// A line's ends widened by half its width on every side (what DrcArea_HitLine
// admits with that width), an arc's full circle widened by 3.
DrcCheckArea DrcIndex_LineBox(const DRCLA& prim, int32_t margin);
DrcCheckArea DrcIndex_FillBox(const DrcFillPiece& piece, int32_t margin);

// Builds an index over a list.
void DrcIndex_BuildPads(DrcIndex* index, const DrcFlashRec* pads, int32_t count, int32_t margin);
void DrcIndex_BuildLines(DrcIndex* index, const DRCLA* prims, int32_t count, int32_t margin);
void DrcIndex_BuildFills(DrcIndex* index, const DrcFillPiece* pieces, int32_t count, int32_t margin);

// 1: queries answer every index (the plain walk); 0: the grid. Returns the
// previous setting.
int DrcIndex_SetLiteral(int literal);
int DrcIndex_Literal();

// Whether a box meets the area, borders included: the test a query applies.
inline bool DrcIndex_Meets(const DrcCheckArea& box, const DrcCheckArea& area) {
  return box.minX <= area.maxX && area.minX <= box.maxX && box.minY <= area.maxY && area.minY <= box.maxY;
}
