// For tests: marking a record of a level's figure pages as used, as a trace
// does, so a step-by-step trace through FigLineFindAtPoint can be compared
// with FigLineTraceOutline.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"

// 1 when rec lies on one of the level's figure pages and is now marked, else 0.
int FigLineMarkUsed(int16_t level, const QNFigRec* rec);
