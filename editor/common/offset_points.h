// Small point tests on design coordinates shared by the line offset, the
// plane check and the exchange writers.
#pragma once
#include <cstdint>

// Where the point (px, py) lies against the circle of centre (cx, cy) and
// radius r: 1 farther than r, 0 exactly on it, -1 nearer.
int OffsetCompare(int32_t cx, int32_t cy, int32_t r, int32_t px, int32_t py);

// True when the second point is within 1000 units of the first, measured as
// |dx| <= 1000 and |dx| + |dy| <= 1000.
bool OffsetNear(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// 1 when both coordinates are equal, else 0.
int PntEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
