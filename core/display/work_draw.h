// Painters of the work list's buffers: the signal data and figure planes of
// commands in progress, drawn on every repaint, print and preview.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;

// Every item of a signal-data buffer (i32 count, i32 slot number, 68-byte
// items). 0 for a missing buffer, a slot number above 2, or a line or via
// item that fails; else 1.
QNT_API int WRK_DrawWorkItems(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                              const void* buffer);
// The line, rats and arc items only; the via items only (printing). 1.
QNT_API int WRK_DrawWorkLinesArcs(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                  const DspRect& clip, const void* buffer);
QNT_API int WRK_DrawWorkVias(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                             const void* buffer);
// The outlines of a figure-plane buffer (30-byte head: level i16 at 8,
// selected i32 at 4, count i32 at 26; figure records from 30). 0 in a
// mirrored view (a message is posted once per change into such a view).
QNT_API int WRK_DrawWorkLines(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                              const void* buffer);
