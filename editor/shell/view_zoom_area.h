// Zooming the drawing view onto a box with a margin.
#pragma once
#include <cstdint>

// Shows the box (corners in any order) grown about its centre by the margin
// factor, after pushing the current area on the view's history (unless push
// is 0). 1.
int ViewZoomToArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double margin, int push = 1);
