// Hit tests of the catches: point in a grown box, point near a segment or an
// arc, box against segment, and the walkers that test a rats line or the
// segments of a signal string with the tolerance widened by half the line's
// width. Distances are rounded integers; a point exactly at the tolerance hits.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct Rats;

// 1 when p lies in the box grown by s/2 on every side, bounds included.
QNT_API int DDM_CatchPointInBox(int32_t s, const MinMaxRect* box, FmtXY p);
// 1 when p lies within *t of the segment a-b.
QNT_API int DDM_CatchPointOnSegment(const int32_t* t, FmtXY p, FmtXY a, FmtXY b);
// 1 when p lies within *t of the arc running counterclockwise from a to b
// about c with radius r (a and b at one angle: the full circle).
QNT_API int DDM_CatchPointOnArc(const int32_t* t, FmtXY p, FmtXY a, FmtXY b, FmtXY c, int32_t r);
// 1 when the box p +- (rx, ry) and the box of a-b grown by (rx, ry) overlap
// (touching counts).
QNT_API int DDM_CatchBoxOverlapSegment(int32_t rx, int32_t ry, FmtXY p, FmtXY a, FmtXY b);
// 1 near the first end, 2 near the second, 3 on the line, 0 no hit.
QNT_API int DDM_RatsLineCatch(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry, const Rats* rats);
// From segment *segment while it is below limit - 1: 1 near the segment's
// start, 2 near its end, 3 on it, with *segment the hit segment; 0 when none
// (*segment then limit - 1, or as it was when already there). Segments whose
// start point carries in-use mark 1 (0x2) are passed over.
QNT_API int DDM_SigStringLineCatch(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry, const void* string,
                                   int32_t* segment, int32_t limit);
// The same over the straight pieces of a string with fillet corners.
QNT_API int DDM_SigStringLineArcCatch(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry, const void* string,
                                      int32_t* segment, int32_t limit);
