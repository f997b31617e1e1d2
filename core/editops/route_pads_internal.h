// Pads, set modes and walks shared by the routing object checks.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"

inline constexpr uint32_t kRatsDataType = 14;
inline constexpr int32_t kNoNet = -1;
inline constexpr uint32_t kFigSideFlag = 0x8000;  // back side: pads of the swapped level

// The aperture row when it is a pad the checks test (class 0 or 1, an outer
// width above 0, shape code 0..7), else null.
const TszTblRec* RouteUsablePad(DDMContext* ctx, int32_t aperture);
// The point lies in the pad centred at (cx, cy): round shapes by their
// circle, the others by their rectangle (a height below 1 is the width).
bool RoutePointInPad(const TszTblRec* pad, int32_t cx, int32_t cy, int32_t x, int32_t y);
// The aperture of a pin or figure via (side flag, via number) on a level by
// the per-level table (levels 0..1000 only), or 0.
int32_t RouteLevelAperture(DDMContext* ctx, uint32_t status, int32_t viaNo, int16_t level);
// The aperture of via row viaNo on the level's via layer, or 0; *layer gets
// the via-layer index.
int32_t RouteViaLayerAperture(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t* layer);
// The high byte of a via row's set mode (0 for a missing row).
uint16_t RouteSetModeHigh(DDMContext* ctx, int32_t viaNo);
bool RouteIsRatsLevel(DDMContext* ctx, int16_t level);
// The environment's switch that lets routes connect to figure data of any net.
bool RouteFigureConnect(DDMContext* ctx);

// fn(record) for every figure record not deleted on the pages of the code in
// every level page (only of that level when level is not null).
template <typename Fn>
void ForEachFigureRecord(DDMContext* ctx, uint32_t pageCode, const int16_t* level, Fn fn);

#include "core/editops/route_pads_impl.h"
