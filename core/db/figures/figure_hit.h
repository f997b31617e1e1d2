// Hit tests of the body of a figure line and of a figure arc: whether a point
// lies within a radius of a segment, or of an arc running counterclockwise
// from its first to its second point. They take the geometry itself, so any
// record kind (figure lines, signal display items) can ask them.
#pragma once
#include <cstdint>

#include "core/base/font/geometry_seam.h"
#include "core/qnt_api.h"

// 1 when the point lies within *radius of the segment start-end, else 0.
QNT_API int pDL_PointOnLine_Check(const int32_t* radius, FmtXY point, FmtXY start, FmtXY end);
// 1 when the point lies within *radius of the arc about centre with
// arcRadius, running counterclockwise from first to second (first = second: a
// full circle), else 0.
QNT_API int pDL_PointOnArc_Check(const int32_t* radius, FmtXY point, FmtXY first, FmtXY second, FmtXY centre,
                                 int32_t arcRadius);
