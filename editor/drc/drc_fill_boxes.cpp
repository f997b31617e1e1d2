// Fill-piece boxes kept per piece. The growths are those of the check area's
// own operations: a box grown by c, then by c again, is the box grown by 2c,
// so the ungrown boxes carry everything the area operations compute.
#include "editor/drc/drc_fill_boxes.h"

#include "core/base/geometry/coordinates.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

DrcCheckArea Grown(const DrcCheckArea& b, int32_t c) { return {b.minX - c, b.minY - c, b.maxX + c, b.maxY + c}; }

}  // namespace

DrcFillBoxes DrcFillBoxes_Of(const DrcFillPiece& piece) {
  DrcFillBoxes b;
  b.outer = DrcArea_FillBox(piece, 0);
  // DrcArea_FillApartBox widens by g + 3; -3 leaves the box itself.
  b.apart = DrcArea_FillApartBox(piece, -3);
  return b;
}

std::vector<DrcFillBoxes> DrcFillBoxes_OfPieces(const DrcFillPiece* pieces, int32_t count) {
  std::vector<DrcFillBoxes> out;
  out.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i) out.push_back(DrcFillBoxes_Of(pieces[i]));
  return out;
}

std::vector<DrcFillBoxes> DrcFillBoxes_OfSet(const DrcFillSet& set) {
  return DrcFillBoxes_OfPieces(set.pieces.data(), static_cast<int32_t>(set.pieces.size()));
}

DrcCheckArea DrcFillBoxes_Area(const DrcFillBoxes& b, int32_t c) { return Grown(b.outer, 2 * c); }

int DrcFillBoxes_SetArea(const DrcFillBoxes& b, int32_t c) {
  DrcRun_State().area = DrcFillBoxes_Area(b, c);
  return 0;
}

DrcCheckArea DrcFillBoxes_ApartBox(const DrcFillBoxes& b, int32_t g) { return Grown(b.apart, g + 3); }

int DrcFillBoxes_Apart(const DrcFillBoxes& b, int32_t g) {
  const DrcCheckArea box = DrcFillBoxes_ApartBox(b, g);
  const DrcCheckArea& a = DrcRun_State().area;
  return IsSeparateRect(LtrbRect{box.minX, box.maxY, box.maxX, box.minY}, LtrbRect{a.minX, a.maxY, a.maxX, a.minY}) != 0
             ? 1
             : 0;
}

void DrcFillBoxes_BuildIndex(DrcIndex* index, const std::vector<DrcFillBoxes>& boxes, int32_t margin) {
  std::vector<DrcCheckArea> grown;
  grown.reserve(boxes.size());
  for (const DrcFillBoxes& b : boxes) grown.push_back(DrcFillBoxes_ApartBox(b, margin));
  index->Build(std::move(grown));
}
