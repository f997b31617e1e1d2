// Shared by the string and taper page painters.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/base/geometry/geometry_types.h"

struct DDMContext;
struct DDMLHead;

// Paints each visible element of a converted line list (and frees the list):
// highlight = seed or element bit 2, in use = bit 14, white = bits 9-11, the
// tools chosen with each element; filled sets display mode 3 after the tool.
void DDM_PaintSigElements(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          DDMLHead* list, int seed, bool filled);

// One line or arc of the draw state's table row with its tools: a dashed row
// (line type 2) as its dash pieces, any other whole (filled with fillWhole).
void DDM_DrawRowLine(DDMContext* ctx, DisplaySC* sc, DrawState* ds, int kind, FmtXY s, FmtXY e, FmtXY c, int32_t r,
                     bool fillWhole = false);
