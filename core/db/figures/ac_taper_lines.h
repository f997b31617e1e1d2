// The outline lines of a taper drawn with figure lines (status 0x100000) and
// their attachment to the line they sit on (0x2000).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// 0 when the point lies on the segment; 1 (2) when it lies more than 1 unit
// below (above) the segment's box in the tested coordinate (a vertical segment
// tests y, a horizontal one x, an oblique one x then y); 3 otherwise.
QNT_API int OnLinePointCheckCross(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Sets (attach 1) or clears (attach 0) the attached bit of the level's taper
// outline lines with an end on the segment; how many changed.
QNT_API int32_t PDL_ACT_ACTaperOnLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int attach, int16_t level);
// Gives the attached outline lines touching the segment the logical net; 1.
QNT_API int PDL_ACT_ACTaperOnLineLGNetChange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lgNet,
                                             int16_t level);
// Deletes (and reports) the attached outline lines of that logical net that
// touch the segment; 1.
QNT_API int PDL_ACT_ACTaperOnLineDelete(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lgNet,
                                        int16_t level);
