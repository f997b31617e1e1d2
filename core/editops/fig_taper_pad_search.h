// Finding the pad a figure taper is made on: pins (pin figure records) and
// figure vias under a point or in a box, resuming at the environment's pin
// search cursor so that repeated picks cycle through what lies there.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Hit types of the pad searches.
enum : int { kFigTaperPadAtPoint = 1, kFigTaperPadInBox = 4 };

// The search over pins (Pin) or figure vias (Via): from the record after the
// cursor (the first page's first record without one) through the kind's
// pages, then once more from the first page; a record qualifies when it is
// live, neither in use nor (skipHeld) held, of the net (netFilter above 0)
// and of the number (number kind 0: via number, else defined-via number; 0
// or less: any); it is a hit on the pad at the point (hit type 1), in the
// box of 'points' (4: n points), or always. The hit (its page through
// *page), with the cursor left on it; null at the first hit of a restarted
// round or when nothing is found (the cursor is then emptied).
QNT_API QNFigRec* DDM_FigTaperPinSearch(DDMContext* ctx, int32_t, int32_t, int32_t numberKind, int32_t viaNo,
                                        int32_t defViaNo, int32_t, int32_t, int32_t netFilter, int restart,
                                        int16_t level, int skipHeld, int hitType, int32_t n, const FmtXY* points,
                                        DataPH** page);
QNT_API QNFigRec* DDM_FigTaperViaSearch(DDMContext* ctx, int32_t, int32_t, int32_t numberKind, int32_t viaNo,
                                        int32_t defViaNo, int32_t, int32_t, int32_t netFilter, int restart,
                                        int16_t level, int skipHeld, int hitType, int32_t n, const FmtXY* points,
                                        DataPH** page);
// The first pin (via) under the point on one of the via display levels, in
// slot order; null when none.
QNT_API QNFigRec* DDM_FigTaperPinCatch(DDMContext* ctx, int32_t wholeLine, int32_t length, int32_t numberKind,
                                       int32_t viaNo, int32_t defViaNo, int32_t, int32_t, int32_t netFilter, FmtXY p,
                                       DataPH** page);
QNT_API QNFigRec* DDM_FigTaperViaCatch(DDMContext* ctx, int32_t wholeLine, int32_t length, int32_t numberKind,
                                       int32_t viaNo, int32_t defViaNo, int32_t, int32_t, int32_t netFilter, FmtXY p,
                                       DataPH** page);
