// The display grid and the origin marks of the design's grid object.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;

// Draws the current display grid's main and sub-grid points inside the
// context's display area; printer 1 draws the print sizes. 1.
QNT_API int GRD_DrawGrid(DDMContext* ctx, DDMContext* design, DisplaySC* sc, DrawState* ds, int printer);
// Draws the eight origin marks 'A'-'H' on a colour context while origin
// display is on. 1.
QNT_API int GRD_DrawGenten(DDMContext* ctx, DDMContext* design, DisplaySC* sc, DrawState* ds);
