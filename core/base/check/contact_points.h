// Contact points of a check line and a check arc, and of two check arcs: where
// their bodies cross, touch within the allowance or come within reach. The
// reach is w1/2 + w2/2 + C and the allowance w1/2 + w2/2 - T (at least 0),
// with C and T from the result record (read only).
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// 0, 1 (within reach: a pair of nearest points), 3 (crossing: the point in
// both slots) or 4 (touching within the allowance: a point on each).
QNT_API int drcLineArcCrossPointCalc(const DRCLA& line, const DRCLA& arc, FmtXY out[2], const DrcCheckResult* r);
QNT_API int drcArcArcCrossPointCalc(const DRCLA& arc1, const DRCLA& arc2, FmtXY out[2], const DrcCheckResult* r);
