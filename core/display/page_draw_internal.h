// Shared by the string and taper page painters.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"

struct DDMContext;
struct DDMLHead;

// Paints each visible element of a converted line list (and frees the list):
// highlight = seed or element bit 2, in use = bit 14, white = bits 9-11, the
// tools chosen with each element; filled sets display mode 3 after the tool.
void DDM_PaintSigElements(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          DDMLHead* list, int seed, bool filled);
