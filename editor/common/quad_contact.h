// The contact test of a segment against a quadrilateral that the SMD pad box
// searches and the manual void share.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

// Contact of the segment {x1, y1, x2, y2} with the quadrilateral of the four
// corners (edges 0-1, 1-2, 2-3, 3-0): 0 none (also when the corners' box and
// the segment's box, each grown by the margins, have no point in common), 1
// the segment's start lies in the corners' box (borders included), 2 its end
// does, 3 the segment crosses one of the four edges.
int PlnLineCross(const FmtXY corners[4], const int32_t seg[4], int32_t marginX, int32_t marginY);
