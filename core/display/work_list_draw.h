// The work list's temporary data (signal data under edit, hatching records)
// in the redraw and the print passes. Each clears the highlight flag first;
// a design without a work list draws nothing and gives 1.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;

// Slots from 1 up to the first empty one: signal data, then hatching
// records. 0 when a signal-data entry is refused (the walk stops), else 1.
QNT_API int WRK_DrawTmpData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
// Every slot of its kind, empty ones passed over. 1.
QNT_API int WRK_PrintTmpLine(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int WRK_PrintTmpVia(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int WRK_PrintTmpPlane(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
QNT_API int WRK_DrawTmpPlane(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds);
