// Catching signal tapers by their drawn fill lines, and showing the caught
// (work-marked) tapers as picked, erased or normal.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Clears every taper's work mark, then marks and reports (update) the first
// taper of an unlocked net on a displayed level whose fill lines pass within
// the margin plus half its line width of the point. 1 caught, 0 not; 0 too
// when an empty taper page was met (the walk still finishes).
QNT_API int DDM_SigTaperCatch_Flag(DDMContext* ctx, int32_t marginX, int32_t marginY, int32_t x, int32_t y);
// As the point catch, for every taper with a fill line that meets the box;
// the number caught, 0 when an empty taper page was met.
QNT_API int32_t DDM_SigTaperCatchBox_Flag(DDMContext* ctx, int32_t marginX, int32_t marginY, int32_t x1, int32_t y1,
                                          int32_t x2, int32_t y2);
// Sets (inUse) or clears the in-use mark of the tapers of every net (only the
// work-marked ones with markedOnly), telling the sink each is held or let go;
// erases the old image on the view first (redraw and eraseFirst), sets or
// clears the erase mark, and paints again (redraw): the marks' own display.
// Then the sink's redraw request. 1; 0 when an empty taper page was met (the
// walk still finishes).
QNT_API int DDM_SigTaperCripDataInuse(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int inUse, int erase,
                                      int redraw, int eraseFirst, int markedOnly);
