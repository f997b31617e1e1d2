// The figure placement commands (single lines, circles, arcs, continuous
// lines, rectangles and ovals) collect what they draw in the placement work
// list and register it when the user finishes. Here also the rubber bands of
// the continuous line and of the make-up's end point.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"

struct DDMContext;

// The continuous line's rubber: no steps (the view draws from the request's
// base point to the cursor); with wide set the half width is half the active
// line's width plus the margin (mm). The previous list is freed. Null when
// memory is short.
RubberList* PdlMakeChainRubber(DDMContext* ctx, RubberList* previous, int wide, double margin);
// The make-up's end rubber: a line to the cursor, then to the fixed end
// point; half width as above. The previous list is freed. Null when memory
// is short.
RubberList* PdlMakeMakeupEndRubber(DDMContext* ctx, RubberList* previous, int wide, double margin, int32_t endX,
                                   int32_t endY);

