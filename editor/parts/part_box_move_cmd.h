// The part move by rectangle: every part inside a box or a polygon moves or
// turns in one step with what is attached to it, through the multi-part move
// of the edit operations (core/editops/move_multi_*).
#pragma once
#include <cstdint>

// Repaints a rectangle of the view {left, top, right, bottom} in design
// units, grown by 50 pixels on every side (moved parts draw their names and
// pads past the rectangle of their data); the whole view for null.
void VIEW_InvalidateArea(const int32_t* rect, int erase, int update);

