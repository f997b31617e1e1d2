// The boxes of fill pieces, computed once per piece instead of once per pair:
// a check that compares many items with the pieces of a fill set walks each
// piece's outer contour once, before its loops, and then only grows boxes.
//
// Every operation here gives exactly what its counterpart in
// editor/drc/drc_area.h gives for the same piece (DrcArea_FillBox,
// DrcArea_SetFill, DrcArea_FillApartBox, DrcArea_FillApartGrown,
// DrcIndex_BuildFills); the boxes are pure functions of the piece, so a list
// made from a set stays valid as long as the set's pieces are unchanged.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/drc/drc_area.h"

class DrcIndex;
struct DrcFillPiece;
struct DrcFillSet;

struct DrcFillBoxes {
  // The outer contour's box: the union of its primitives' boxes (arcs over
  // the quadrant points they sweep), not grown.
  DrcCheckArea outer;
  // The box the apart tests use (a single full circle from its rightmost
  // point, else the primitives' search boxes), before the widening by 3.
  DrcCheckArea apart;
};

DrcFillBoxes DrcFillBoxes_Of(const DrcFillPiece& piece);
// The boxes of pieces 0 .. count - 1, in order.
std::vector<DrcFillBoxes> DrcFillBoxes_OfPieces(const DrcFillPiece* pieces, int32_t count);
std::vector<DrcFillBoxes> DrcFillBoxes_OfSet(const DrcFillSet& set);

// The fill-piece box grown by c twice (DrcArea_FillBox).
DrcCheckArea DrcFillBoxes_Area(const DrcFillBoxes& b, int32_t c);
// Sets the run-wide check area to DrcFillBoxes_Area (DrcArea_SetFill); 0.
int DrcFillBoxes_SetArea(const DrcFillBoxes& b, int32_t c);
// The apart box grown by g and widened by 3 (DrcArea_FillApartBox).
DrcCheckArea DrcFillBoxes_ApartBox(const DrcFillBoxes& b, int32_t g);
// 1 when that box lies apart from the run-wide check area
// (DrcArea_FillApartGrown; g = 0 is DrcArea_FillApart).
int DrcFillBoxes_Apart(const DrcFillBoxes& b, int32_t g);
// A candidate index over the pieces' apart boxes grown by 'margin'
// (DrcIndex_BuildFills).
void DrcFillBoxes_BuildIndex(DrcIndex* index, const std::vector<DrcFillBoxes>& boxes, int32_t margin);
