// Cutting a line or an arc into the dashes of a dashed line style.
#pragma once
#include <cstdint>

#include "core/db/figures/line_list.h"
#include "core/qnt_api.h"

// The dashes of the line (x1, y1)-(x2, y2) (radius 0) or of the arc about
// (cx, cy) with the radius: pieces of dashA and dashB in turn, gap apart,
// until the end margin is reached (the last piece cut at the end). Arc pieces
// run counterclockwise (kind 1314); a clockwise arc is taken from its end.
// dashA or gap 0 gives the whole element as one piece; dashB 0 means dashA.
// A new list (free it with MemFree), or null when the heap refuses.
QNT_API DDMLHead* SplitLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius, int32_t cx, int32_t cy,
                            int clockwise, int32_t dashA, int32_t gap, int32_t dashB, int32_t endMargin);
