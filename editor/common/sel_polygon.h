// Selection polygons and the work-area guard of the generic edits.
//
// A polygon under construction is a rubber list (core/base/rubber), so the
// view draws it while it grows: a move-to at the first point, a line-to per
// further point, and always a trailing line to the cursor (relative, offset
// 0,0). The list is one heap block that may move as points come and go: a
// caller keeps the pointer these functions return.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/figures/work_area.h"

// With no list, a new list of the point and the trailing cursor step; else
// the point appended before the trailing step. Null when the block cannot be
// taken or grown; the old list then stays valid and unchanged.
RubberList* SelPolyPointAdd(RubberList* list, int32_t x, int32_t y);

// Drops the polygon's last point. Null, changing nothing, for a null list or
// one holding only the first point.
RubberList* SelPolyClose(RubberList* list);

// 1 when (x, y) lies inside the polygon of the list's points (every step but
// the trailing one, joined in order) or on one of its edges, else 0.
int SelPolygonHit(int32_t x, int32_t y, const RubberList* list);

// The same for the polygon of n points joined in order (pass the first point
// again at the end to close it).
int PolygonHitPoints(int32_t x, int32_t y, const FmtXY* points, int32_t n);

// 1 when both coordinates lie within the work area, else 0.
int WorkAreaCheckXY(int32_t x, int32_t y);
// The same for the point shifted n times by (dx, dy), without overflow.
int WorkAreaCheckShifted(int32_t x, int32_t y, int64_t n, int32_t dx, int32_t dy);

// The corners (minx,miny), (minx,maxy), (maxx,miny), (maxx,maxy).
void RectCornersMake(const MinMaxRect& rect, FmtXY corners[4]);

// How many copies n = first..last of the rectangle shifted by n * (to - from)
// fit in the work area: n - 1 at the first copy with a corner outside, last
// when all fit (also when first > last).
int RectRepeatCheck(const MinMaxRect& rect, FmtXY from, FmtXY to, int first, int last);
