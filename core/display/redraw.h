// The redraw of the whole design into a display context, in the order that
// puts later kinds over earlier ones: parts, signal data, figure data by
// level, the work list's temporary data, the grid and the origin marks.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DrawIndexHits;

// Redraws everything under the database lock. 1 when drawn; 0 when fewer than
// the eight drawing tables are listed; 1 (nothing drawn) when the design has
// no table page list.
QNT_API int DDM_Draw(DDMContext* ctx, DDMContext* owner, DisplaySC* sc);
// The figure data of every level page; outside ignore mode 2 a level page
// with a level above 1000 or negative is repaired to level 0. 1.
QNT_API int DDM_DrawLevelPages(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// The same, visiting only the pages and records the redraw's index names when given.
int DDM_DrawLevelPagesOf(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits);
// The signal data of every net page. 1.
QNT_API int DDM_DrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// The same, visiting only the pages the redraw's index names when given.
int DDM_DrawSignalDataOf(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits);

// The display area as a clip box.
inline DspRect DDM_ClipOf(const DisplaySC* sc) { return DspRect{sc->x1, sc->y1, sc->x2, sc->y2}; }
