// The arc command of the Gerber output, shared by the arc pass and the plane
// pass: a move to the start, then one circular interpolation to the end with
// the centre offsets I and J (a dot and a summary line when the arc shrinks
// to nothing at the file's digits).
#pragma once
#include <cstdint>

#include "editor/plot/gb_pass.h"

// The transform of one design point for an arc command: the coordinate
// transform without the incremental step.
void GbArcPoint(const OutRunState& run, const GbOutSet* cur, int32_t* x, int32_t* y);
// 1, or 0 when a number or the command could not be written.
int GbOutArc(const GbWriter& w, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy);
