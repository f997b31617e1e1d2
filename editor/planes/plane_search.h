// Stand-in searches of board planes for the generic selection: the first
// plane (newest page first) whose outline or island stroke passes through a
// point, or every plane whose area lies inside a box. Deleted, selected and
// highlighted planes and hidden levels are skipped; the lock-respecting forms
// skip locked levels too. No cycling and no size limit.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"

struct DDMContext;

// The plane at the point, or null.
DataPH* PzbCatchEditable(DDMContext* ctx, int32_t x, int32_t y);
DataPH* PzbCatch(DDMContext* ctx, int32_t x, int32_t y);
// ORs the bits into every plane inside the box (level 0: any level; clear:
// the bits off every plane first); their number.
int32_t PzbSelectBox(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits);
int32_t PzbSelectBoxSameLayer(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits);
// ORs the bits into every admitted plane all of whose vertices lie inside
// the polygon (closed: the first point again at the end); their number.
int32_t PzbPolygonMark(DDMContext* ctx, const FmtXY* polygon, int32_t n, uint32_t bits, int locks);
