// Geometry of check lines and arcs (DRCLA): direction codes, feet of
// perpendiculars, extent and angle-range tests and the crossing of two lines.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/qnt_api.h"

// Exact 16-direction code of (dx, dy): 0 along +x, 2 at 45 degrees, 4 along
// +y ... 14 at 315 degrees, odd codes between; -1 for a line of no length.
QNT_API int drcLine_angle_code(const DRCLA& line);
// Foot of the perpendicular from p onto the line's infinite line (truncated):
// 0 when it lies within the segment, 1 when outside.
QNT_API int drcPtLin_suisen(int32_t px, int32_t py, const DRCLA& line, int32_t* fx, int32_t* fy);
// The point of the arc's circle on the ray from the centre through p
// (offsets truncated) and drcArcOnlineAngleCheck of it; the arc's start and 0
// when p is the centre.
QNT_API int drcPtArc_suisen(int32_t px, int32_t py, const DRCLA& arc, int32_t* fx, int32_t* fy);
// 1 when p lies outside the arc's counterclockwise angle range, 0 inside;
// always 0 for a full circle.
QNT_API int drcArcOnlineAngleCheck(int32_t px, int32_t py, const DRCLA& arc);
// Extent test: 2 below the smaller y, else 1 above the larger y, else 2 left
// of the smaller x, else 1 right of the larger x, else 0.
QNT_API int drcLineOnlinePointCheck(int32_t px, int32_t py, const DRCLA& line);
// 3 with the crossing point when the two lines cross within both extents,
// else 0 (parallel lines, or a crossing outside).
QNT_API int drcLineLineCrossPointCalc(const DRCLA& l1, const DRCLA& l2, int32_t* x, int32_t* y);
