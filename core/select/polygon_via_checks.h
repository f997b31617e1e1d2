// Point in polygon, and whether two pads would overlap on a common via layer.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 when (x, y) lies inside the closed polygon of count vertices (the last
// joins the first); a point on an edge or a vertex is inside. 0 otherwise,
// also for fewer than one vertex or no points.
QNT_API int DDM_CheckPointInTakaku(int32_t x, int32_t y, int32_t count, const FmtXY* points);
// 1 when the pads of via numbers 1 and 2 at the two centres overlap on a
// common via layer (rats layers never count), else 0. width x height is the
// caller's outer size for a first coarse test. The first via layer where a
// square pad takes part decides alone.
QNT_API int DDM_CheckDupliViaPin(DDMContext* ctx, int32_t x1, int32_t y1, int32_t viaNo1, int32_t x2, int32_t y2,
                                 int32_t viaNo2, int32_t width, int32_t height);
