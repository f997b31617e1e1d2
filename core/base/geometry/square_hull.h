// The outline of a line with square ends: the convex hull of the squares of
// half side h about its two end points.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// The hull's corners counterclockwise (in y-up design terms) from the lowest
// of the leftmost, without collinear points: a rectangle for an
// axis-parallel line, a hexagon otherwise, a square for a point.
QNT_API std::vector<FmtXY> SquareEndHull(FmtXY p, FmtXY q, int32_t h);
