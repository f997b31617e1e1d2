// Splitting an arc into short chords for filled outlines.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// The counterclockwise arc vertex kind; any other kind is split clockwise.
inline constexpr int kArcPieceCcwKind = 306;

// Points along the arc from (x1, y1) toward (x2, y2) about (cx, cy): the start,
// then points at equal angle steps; the end point itself is not in the list
// unless the arc is shorter than one step (then exactly start and end). The
// chord length is r/10, r/30, r/90 or r/300 by radius. A radius of 0 or less
// gives the two end points. The block comes from MemAlloc (free it with
// MemFree); null with *count 0 when memory runs out.
QNT_API FmtXY* ArcToPiece(int kind, int32_t cx, int32_t cy, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          int32_t r, int32_t unused, int* count);
