// Whether a segment meets a box: the test of the box searches.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

struct DDMContext;

// 0 when the segment (x1, y1)-(x2, y2) and the box of the two corners, both
// grown by the margins, are apart, or the segment only comes within the
// margins; 1 when the segment's start lies in the box (edges included, no
// margins), 2 when its end does, 3 when it crosses a side of the box.
QNT_API int DDM_BoxCatch_SegmentCheck(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bx1,
                                      int32_t by1, int32_t bx2, int32_t by2, int32_t marginX, int32_t marginY);
