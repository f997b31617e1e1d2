// Dashed lines: a line or arc cut into its dash pieces.
#pragma once
#include <cstdint>

#include "core/db/figures/line_list.h"
#include "core/qnt_api.h"

// The dash pieces of a line (radius 0) or an arc about the centre (every
// piece counterclockwise; a clockwise arc has its ends exchanged first):
// dashes of length A and B by turns with gaps between, up to the end less
// the margin. A or the gap 0 gives the whole element; B 0 takes A. A heap
// line list (kinds 1297 and 1314), or null when the heap fails.
QNT_API DDMLList* SplitLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius, int32_t cx, int32_t cy,
                            int clockwise, int32_t dashA, int32_t gap, int32_t dashB, int32_t margin);
