// Where a dragged corner of figure lines goes: each line meeting at the
// corner keeps its far end and is forced onto one of the eight compass
// directions (horizontal, vertical, 45 degrees) from it, and with two lines
// the new corner is where the two forced directions meet. Nothing here
// changes design data.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid_object.h"

struct QNFigRec;

// Direction codes of a point seen from a fixed point, counter-clockwise from
// east: 0 east, 1 north-east, 2 north, 3 north-west, 4 west, 5 south-west,
// 6 south, 7 south-east.
enum PdlDirection : int {
  kPdlDirEast = 0,
  kPdlDirNorthEast = 1,
  kPdlDirNorth = 2,
  kPdlDirNorthWest = 3,
  kPdlDirWest = 4,
  kPdlDirSouthWest = 5,
  kPdlDirSouth = 6,
  kPdlDirSouthEast = 7,
};

// Snaps *point onto the compass direction from 'fixed' its slope falls in
// (bands at slopes 0.4, 1 and 2.5), taking the grid value of the free
// coordinate; returns the direction code. A point on 'fixed' counts as
// straight down.
int PdlSnapDirection(const GrdObject* grid, FmtXY fixed, FmtXY* point);

// The corner between the fixed points *a and *b nearest the cursor *corner
// from which both segments run at multiples of 45 degrees: 1 with *corner
// replaced, or 0 (nothing changed) when the two directions admit none. *a and
// *b are exchanged when b's direction code is the smaller.
int PdlCornerMoveGeom(const GrdObject* grid, FmtXY* a, FmtXY* corner, FmtXY* b);

// The new place of the corner old_corner for the cursor, with the count
// elements meeting there (lines, vias and flashes; at least one line): with
// three or more lines 'many_lines_point' as given, with two the corner of
// PdlCornerMoveGeom on their far ends, with one the cursor snapped from its
// far end. 1 with *out, or 0 when two lines admit no corner.
int PdlCornerMovePoint(const GrdObject* grid, FmtXY old_corner, int32_t count, QNFigRec* const* records, FmtXY cursor,
                       FmtXY many_lines_point, FmtXY* out);
