// Whether a figure taper can be drawn on its geometry: every fill line (or
// fill arc) of its fan must be at least the design's minimum line length.
// Edits that move a line end ask before they keep the line's tapers.
#pragma once
#include "core/db/figures/fig_taper.h"

// 1 valid, 0 not (also for a null record). Line form 0 takes the straight
// check, any other the arc check.
QNT_API int DDM_FigTaperValidCheck(DDMContext* ctx, const FigTaperRec* rec);
