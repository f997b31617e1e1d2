// Clearance checks of a pad against a line or arc and of two lines or arcs.
// Lines and arcs are compared through their end pads, placed at their ends and
// where they come nearest to the other shape. A straight primitive passed in
// comes back with its ends ordered (x1 < x2, or x1 == x2 and y1 <= y2).
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/qnt_api.h"

// Pad A against line or arc B: 0, 1, 3 (the pad overlaps B's body) or 7 (it
// overlaps an end, or sits on one).
QNT_API int drcCheck_PadLin(const DrcPadShape& a, DRCLA* b, DrcCheckResult* r);
// Line or arc A against line or arc B: 0, 1, 3 (bodies cross), 4 or 5 (an
// end of A, or of B, lies on the other's body), 6 (identical lines of one
// line table) or 7 (shared end, or overlap at an end).
QNT_API int drcCheck_LinLin(DRCLA* a, DRCLA* b, DrcCheckResult* r);
// Whether the centre lines of A and B cross, widths left aside. Near an arc
// drcCheck_LinLin also gives 3 when the two strokes merely overlap; this tells
// the two apart. Lines that only share an end point do not cross.
QNT_API bool drcCentreLinesCross(DRCLA a, DRCLA b);
