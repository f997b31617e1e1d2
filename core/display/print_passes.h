// The per-kind passes of a printed or previewed page, in the order that lays
// every kind over those printed before it, and the cutting of the print area
// into pages. Each pass walks the level or net pages as the redraw does
// (without the level-number repair) and returns 1.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/display/print_setup.h"
#include "core/qnt_api.h"

struct DDMContext;

QNT_API int DDM_PrintFigLines(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_PrintTexts(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// pass 0: pads and thermal marks; 1: drill holes.
QNT_API int DDM_PrintFigVias(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int pass);
QNT_API int DDM_PrintPlaneFill(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_PrintPlanePaint(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// Planes as outline and hatch lines through temporary hatching records; a
// plane of zero-width plane line is left out and reported once after the
// pass (posted, never shown inside the drawing).
QNT_API int DDM_PrintPlaneOffset(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_PrintSymPlaneOffset(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_PrintSignalLines(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_PrintSignalVias(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int pass);

// Every pass of one page: planes by the print method, pads and thermal
// marks, lines, texts, drill holes, and the grid with the grid switch
// (printer marks with 'printer'). 1.
QNT_API int DDM_PrintPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const PrintSetup& setup,
                          int printer);

// One page of the tiling: its rectangle (left, top, right, bottom) and centre.
struct PrintPageRect {
  DspRect rect;
  FmtXY centre;
};
// The pages of the print area at zoom z, down the first column, then down
// the next; the last column and row stop at the area's limits. f(page
// number from 1, page) returns false to stop. The number of pages visited.
template <typename F>
int32_t DDM_ForPrintPages(const PrintSetup& s, double z, F&& f);

#include "core/display/print_tiling.h"
