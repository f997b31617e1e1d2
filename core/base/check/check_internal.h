// Helpers shared by the clearance check modules.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"

// True when a finding of 'code' with 'gap' improves the record: a greater code
// than its error class, or the same code with a smaller gap.
bool drcImproves(const DrcCheckResult* r, int code, int64_t gap);
// Writes gap and points when the finding improves the record; returns whether
// it did.
bool drcRecordFinding(DrcCheckResult* r, int code, int64_t gap, FmtXY on_a, FmtXY on_b);
// (x, y) moved by 'dist' toward (tx, ty), the offset truncated toward zero;
// (x, y) itself when the two points coincide.
FmtXY drcMoveToward(int32_t x, int32_t y, int32_t tx, int32_t ty, int64_t dist);
// The end pad of a line or arc: a round pad of half its width for an even
// aperture code, a square of half its width for an odd one, at (x, y).
DrcPadShape drcEndPad(const DRCLA& line, int32_t x, int32_t y);

// Orders a straight primitive's ends in place (x1 < x2, or x1 == x2 and
// y1 <= y2) and recomputes dx, dy. Arcs are left alone.
void drcOrderLineEnds(DRCLA* line);
// True for an arc whose start equals its end.
bool drcIsFullCircle(const DRCLA& p);
// The end of the line beyond which p lies by the extent test (the end with
// the smaller or larger coordinate that the test found exceeded); the start
// when p is within the extent.
FmtXY drcLineEndBeyond(int32_t px, int32_t py, const DRCLA& line);
