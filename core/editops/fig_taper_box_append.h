// Making figure tapers at every junction among the pins, figure vias or
// figure lines a box selection marked, and the line search they run.
#pragma once
#include <cstdint>

#include "core/editops/fig_taper_append.h"

// The next marked (0x2), live figure line with a width on the level (0 or
// less: any) and shown, exactly one of whose ends lies in the box (borders
// included): *out filled, 1; 0 when no more. A restart begins at the first
// level page; otherwise the search goes on after the last line found.
QNT_API int DDM_FigTaperBoxLineSearch(DDMContext* ctx, int restart, int32_t, int32_t, int16_t level, int32_t x1,
                                      int32_t y1, int32_t x2, int32_t y2, FigTaperLineRef* out);
// On every shown level in use, for every live pin (via) holding every bit
// of the mark mask and passing the number filter: a taper on each marked
// line ending in its pad whose end may take one. 1.
QNT_API int DDM_FigTaperAppendBoxPin(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length,
                                     int32_t numberKind, int32_t viaNo, int32_t defViaNo, int32_t, int32_t,
                                     uint32_t markMask);
QNT_API int DDM_FigTaperAppendBoxVia(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length,
                                     int32_t numberKind, int32_t viaNo, int32_t defViaNo, int32_t, int32_t,
                                     uint32_t markMask);
// For every live figure line holding the mark mask, at each end: a taper on
// each narrower marked line of its level whose end is exactly that end
// point. 1, or 0 when a figure line page holding no record is met.
QNT_API int DDM_FigTaperAppendBoxLine(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length, int32_t,
                                      int32_t, int32_t, int32_t, int32_t, uint32_t markMask);
// 1 when the whole-line flag is set or the line is at least the taper length
// long (the pad's width when the length is 0 or less), else 0.
QNT_API int DDM_FigTaperLineLengthCheck(DDMContext* ctx, int32_t wholeLine, int32_t length, int32_t, int32_t,
                                        int32_t, int32_t, int32_t, const FigTaperLineRef* ref,
                                        const QNFigRec* flash);
