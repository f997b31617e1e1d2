// Corner edits where two segments meet: drop, chamfer and fillet. A segment is
// {x1, y1, x2, y2}; the corner point (x, y) is one of its ends.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// Why a chamfer or fillet was refused (the optional status out-parameter).
enum CornerStatus : int {
  kCornerOk = 0,
  kCornerTooStraight = 1,  // the corner lies within 9 units of the line P1-P2
  kCornerLeg1Short = 2,    // the cut does not fit on P-P1
  kCornerLeg2Short = 3,    // the cut does not fit on P-P2
};

// The far ends of both segments (the corner removed); 1, or 0 when (x, y) is
// an end of neither segment. A segment that does not touch the corner gives
// its start.
QNT_API int DropCorner(int32_t x, int32_t y, const int32_t seg1[4], const int32_t seg2[4], FmtXY out[2]);
// Far end 1, cut point 1, cut point 2, far end 2, the cuts d from the corner;
// 1, or 0 when d does not fit strictly on both segments or (x, y) is an end of
// neither segment.
QNT_API int ChamferCorner(int32_t x, int32_t y, int32_t d, const int32_t seg1[4], const int32_t seg2[4],
                          FmtXY out[4]);
// Cut points d from corner P toward P1 and P2: 1 with status 0, else 0 with a
// CornerStatus. status may be null.
QNT_API int calc_Chamfer(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d,
                         FmtXY* cut1, FmtXY* cut2, int* status);
// Far end 1, tangent point 1, centre, tangent point 2, far end 2, the tangent
// points d from the corner; 1, or 0 when (x, y) is an end of neither segment.
// The arc's radius is d only at a right-angled corner.
QNT_API int FilletCorner(int32_t x, int32_t y, int32_t d, const int32_t seg1[4], const int32_t seg2[4],
                         FmtXY out[5]);
// Fillet of radius R at corner P between P1-P and P-P2: 1 with the centre,
// the tangent points and status 0, else 0 with a CornerStatus. *side is
// written in either case once the corner is not too straight: 0 for a left
// turn, 1 for a right turn. status may be null.
QNT_API int calc_Fillet(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t R,
                        FmtXY* centre, FmtXY* t1, FmtXY* t2, int* side, int* status);
