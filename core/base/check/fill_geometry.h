// Geometry the check data preparation needs without any design data: the
// sanity of check arcs, whether a point lies inside a fill given as check
// edges, and the extents of check primitives widened by a search margin.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// 1 when both ends lie within r/10 (integer division) of the arc's circle,
// else 0.
QNT_API int DrcArcStructCheck(const DRCLA* arc);
// 1 for a full circle or an arc whose ends differ in both x and y; an arc
// whose ends share x or y is sound when both lie within 1 unit of the circle.
QNT_API int DrcArcStructCheck_noLimit(const DRCLA* arc);

// Winding codes of a ray from the point toward smaller x.
inline constexpr int kDrcWindNone = 0;
inline constexpr int kDrcWindStart = 1;     // through the edge's start vertex (signed by direction)
inline constexpr int kDrcWindEnd = 2;       // through its end vertex (signed)
inline constexpr int kDrcWindCross = 3;     // a full crossing (signed)
inline constexpr int kDrcWindOnRay = 10;    // a horizontal edge on the ray
inline constexpr int kDrcWindCircle = 20;   // a whole circle holding the point

// The code of one check edge of a fill outline, its direction taken as in the
// outline (the exchanged-ends flag undone): upward edges give positive codes.
// An arc that meets the ray both at an end and inside gives the end's code.
QNT_API int Drc_winding_number(FmtXY point, const DRCLA* edge);
// 1 when the point lies inside the fill whose check edges are edges[0 ..
// last]: outlines each ending with an edge flagged as the last, the first the
// outer boundary, the others holes. A point on an edge or vertex, outer or
// hole, counts as inside.
QNT_API int Plane_inside_check(int32_t x, int32_t y, int32_t last, const DRCLA* edges);
// The same answer from fewer edges: ends[0 .. outlines - 1] the last edge of
// each outline (the last one 'last'), near[0 .. count - 1] ascending the
// edges that may meet the point's row (every edge whose extent reaches row
// y at or left of x, widened by 1); any other edge must lie wholly above or
// below the row or right of the point.
QNT_API int Plane_inside_check_near(int32_t x, int32_t y, const DRCLA* edges, const int32_t* ends, int32_t outlines,
                                    const int32_t* near, int32_t count);

// The extent of a check line or arc (an arc's reaches the circle in every
// axis direction it passes counterclockwise) widened by margin. Returns 0.
QNT_API int DrcLineSearchAreaSet2(int32_t margin, const DRCLA* prim, int32_t* minx, int32_t* miny, int32_t* maxx,
                                  int32_t* maxy);
// The same extent as a box, and a pad centre widened by margin, in both
// rectangle forms.
MinMaxRect drcPrimMinMax(const DRCLA& prim, int32_t margin);
LtrbRect drcPrimLtrb(const DRCLA& prim, int32_t margin);
MinMaxRect drcPadMinMax(int32_t x, int32_t y, int32_t margin);
LtrbRect drcPadLtrb(int32_t x, int32_t y, int32_t margin);
