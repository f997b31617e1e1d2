// Hit tests of the body of a figure line and of a figure arc: whether a point
// lies within a radius of a segment, or of an arc running counterclockwise
// from its first to its second point. They take the geometry itself, so any
// record kind (figure lines, signal display items) can ask them.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// 1 when the point lies within *radius of the segment start-end, else 0.
QNT_API int pDL_PointOnLine_Check(const int32_t* radius, FmtXY point, FmtXY start, FmtXY end);
// 1 when the point lies within *radius of the arc about centre with
// arcRadius, running counterclockwise from first to second (first = second: a
// full circle), else 0.
QNT_API int pDL_PointOnArc_Check(const int32_t* radius, FmtXY point, FmtXY first, FmtXY second, FmtXY centre,
                                 int32_t arcRadius);

struct QNFigRec;

// Results of the record hit tests.
enum : int { kHitNone = 0, kHitStart = 1, kHitEnd = 2, kHitBody = 3 };

// Hit test of a line (arc) record: catch half-widths rx, ry grown by half the
// line-table width of the record's row; 1 near the start, 2 near the end, 3 on
// the body, else 0. The arc's circle box is tested before the width is added.
QNT_API int pDL_PointOnLine(int reserved, FmtXY point, int32_t rx, int32_t ry, const QNFigRec* rec);
QNT_API int pDL_PointOnArc(int reserved, FmtXY point, int32_t rx, int32_t ry, const QNFigRec* rec);
// 0 when the point's direction from the centre lies on the arc record.
QNT_API int PDL_OnArcPointCheck(const QNFigRec* rec, int32_t x, int32_t y);
// The line (arc) record against the closed polygon of n points with margins:
// 0 outside, 1 start inside the polygon's box, 2 end inside it, 3 an edge
// crosses the element.
QNT_API int pDL_LineInBox(int reserved, int32_t n, const FmtXY* points, int32_t mx, int32_t my,
                          const QNFigRec* rec);
QNT_API int pDL_ArcInBox(int reserved, int32_t n, const FmtXY* points, int32_t mx, int32_t my, const QNFigRec* rec);
