// Whether a point or a box meets a pin's pad. A part placed on the other side
// has its through pins (via rows below 1024) on the swap level of the level
// asked; its other pins keep the level as given.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SymPin;

// 1 when (x, y) lies in the part pin's pad on the level (level 0: on any of
// the via display levels, tried in slot order), side not 0 for a part on the
// other side; else 0.
QNT_API int DDM_DefPinHitLevel(DDMContext* ctx, const SymPin* pin, int16_t level, int32_t x, int32_t y, int side);
// The same test for a pad at (padX, padY) of a via row.
int PinPadHit(DDMContext* ctx, int16_t level, int side, int32_t viaNo, int32_t padX, int32_t padY, int32_t x,
              int32_t y);

// On the tables of ctx's design, with the record's own side mark: 1 when the
// point lies on the pin figure record's pad on the level (level 0: never). An
// aperture whose shape code is above 7 counts as a hit anywhere.
QNT_API int pDP_PointOnPin(DDMContext* ctx, int16_t level, FmtXY point, const void* pinRecord);
// 1 when the pad rectangle on the level (0: any via display level) overlaps
// the bounding box of the n points; touching counts as apart.
QNT_API int pDP_PinInBox(DDMContext* ctx, int16_t level, int32_t n, const FmtXY* points, const void* pinRecord);
// The same on the session's design, for callers not yet given their design.
QNT_API int pDP_PointOnPin(int16_t level, FmtXY point, const void* pinRecord);
QNT_API int pDP_PinInBox(int16_t level, int32_t n, const FmtXY* points, const void* pinRecord);
