// The pair test of the plane check: whether two check primitives of one
// converted plane cross, touch, coincide or overlap, with the contact point.
// The plane check runs it with a reach of 0 (only touching or crossing
// centre lines count); the board rule check may give a positive clearance.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"

// Result codes.
inline constexpr int kPlanePairNone = 0;
inline constexpr int kPlanePairNear = 1;
inline constexpr int kPlanePairContact = 3;
inline constexpr int kPlanePairSame = 6;
inline constexpr int kPlanePairOverlap = 7;

// The conflict record is a DrcCheckResult: errorClass the code, distance,
// (ax, ay) the contact point ((ax, ay)-(bx, by) the first primitive's ends
// for code 6), clearance the reach (read as the clearance in zero-width
// mode), tolerance the overlap distance, spare[0] the contact size.
//
// width: the plane-line width (that of the plane's first primitive); it
// counts as 0 in zero-width mode. clearance: the clearance outside
// zero-width mode (the plane check gives minus the width). Returns the
// code, also stored in the record.
int PlaneDrc_CheckPair(const DRCLA* a, const DRCLA* b, int32_t width, int32_t clearance, DrcCheckResult* rec, int zeroWidth);

// Direction class of a straight primitive for the fold and crossing tests:
// 0 horizontal, 1 vertical, 2 rising diagonal, 3 falling diagonal, -1 any
// other direction (never equal to another's).
int PlaneDrc_DirClass(const DRCLA& seg);
