// Pad and hole overlaps of two vias (or a via and a pin), layer by layer, for
// the via placement check. Each test stops at the first overlapping level or
// via layer and stores its via-layer index as the error level.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

// One via or pin: its row, centre and status (bit 15: back side).
struct ViaAt {
  int32_t viaNo;
  FmtXY c;
  uint32_t status = 0;
};

// Pads of a and b (by the per-level tables, b by its side) on a level in
// use that is neither a rats level nor of data type 1.
bool DDM_SigPlace_PadPadOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b);
// Pads on a via layer with a layer number and neither data code 14 nor 1;
// a layer where a has no pad is passed over, a pad of b outside the pad
// classes ends the test.
bool DDM_SigPlace_ViaViaPadOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b);
// a's pad against b's hole, on every via layer with a layer and not data 14.
bool DDM_SigPlace_PadHoleOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b);
// A pin's pad (of its swapped level on the back side below row 1024) against
// the via's hole, within the hole's span when it has one.
bool DDM_SigPlace_PinHoleOverlap(DDMContext* ctx, const ViaAt& pin, const ViaAt& via);
// The two holes on every via layer with a layer and not data 14.
bool DDM_SigPlace_HoleHoleOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b);
// 1 when both drills have layer spans and the spans do not meet.
bool DDM_SigPlace_DrillSpanApart(DDMContext* ctx, int32_t viaA, int32_t viaB);
// The largest pad plus the through hole of a via row, each way: what the
// pre-filter adds up. Rows repeat from object to object, so the last row
// asked is kept.
struct ViaExtent {
  FmtXY Of(DDMContext* ctx, int32_t viaNo);
  int32_t row = -1;
  FmtXY size{};
};
// The pre-filter: b's centre in the box about a's of the summed extents.
bool ViaNear(FmtXY aExtent, FmtXY aCentre, FmtXY bExtent, FmtXY bCentre);
