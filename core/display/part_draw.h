// Placed parts: the part loop of the redraw and the per-kind part loops of
// printing and preview. Each part's pages are drawn moved to its origin,
// turned and mirrored by its placement, a mirrored part's levels swapped.
// All return 1 (nothing drawn without a root page).
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DataPH;
struct DDMContext;
struct DrawIndexHits;
struct SymPlace;
struct SymbolRec;

// The whole part: pins (every part, in view or not, outside ignore mode 2),
// lines, texts, planes and the assign name.
QNT_API int DDM_DrawSymbol(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// The same, visiting only the parts the redraw's index names when given.
int DDM_DrawSymbolOf(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits);
// Whether the part walk draws the part of a page of the root's part list
// (a placed part, not gone, with its part record, not in use); its place
// and part record page then.
bool DDM_DrawnPart(DDMContext* ctx, const DataPH* header, const SymPlace** place, const DataPH** symPage);
QNT_API int DDM_PrintSymLine(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// Texts and assign names.
QNT_API int DDM_PrintSymText(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// Pass 0: pads, thermal marks and pin names; 1: drill holes.
QNT_API int DDM_PrintSymPin(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int pass);
QNT_API int DDM_PrintSymPlaneFill(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int DDM_PrintSymPlanePaint(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);

// The part's assign name at its origin, turned and mirrored with the part,
// with the assign-name tools (data code 0xF0020) of the drawing selector, or
// of the paint selector with 'paint'.
QNT_API void DDM_DrawAssignName(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const SymbolRec* sym, bool paint = false);
