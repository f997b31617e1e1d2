// Whether a via point lies inside a plane of its net on a negative level:
// each plane's outline drawn in by half its line width, converted to check
// primitives and tested by winding number.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// 1 when the point lies inside the plane given as count check primitives
// (outlines first, each closed by an edge flagged last), else 0.
QNT_API int DDM_PlnPointInsideCheck(DDMContext* ctx, const DataPH* plane, int32_t count, const DRCLA* prims,
                                    int16_t level, int32_t x, int32_t y);
// 1 when (x, y) lies inside a plane of the net on the level and the level is
// negative; 0 when not, for a positive level, or after the box of a plane
// that could not be drawn in or converted; -1 without memory. Boxes are
// owned by the active window.
QNT_API int DDM_SigVia_PlnCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level, int32_t unused);
