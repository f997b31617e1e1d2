// The regions that must stay free of copper around an element near a fill:
// the element's copper grown by the clearance distance d, which already holds
// half the fill's plane-line width. Lines and arcs give bands, pads and
// drilled holes circles, stadiums or rectangles. Every builder first tests
// whether the grown element can reach the fill's area (touching counts) and
// gives null when it cannot, or when a table gives no shape. Results belong
// to the caller.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/void/heiro.h"

struct QNFigRec;
struct SymPlace;

// Arc directions of LineArcClearanceShape.
enum : int { kBandLine = 0, kBandArcCcw = 1, kBandArcCw = -1 };
// End shapes of LineBandShape.
enum : int { kBandRoundEnds = 0, kBandSquareEnds = 1 };

// A figure line or arc (of a placed part when 'part' is given).
Nuri* FigRecClearanceShape(DDMContext* ctx, int32_t d, MinMaxRect area, const SymPlace* part, const QNFigRec* fig);
// The box FigRecClearanceShape tests against the area for a record placed
// nowhere (grown by d, touching counts) before it makes a shape; false where
// it makes none whatever the area.
bool FigRecReachBox(DDMContext* ctx, const QNFigRec* fig, MinMaxRect* box);
Nuri* LineArcClearanceShape(DDMContext* ctx, const SymPlace* part, int direction, int32_t d, MinMaxRect area,
                            int32_t lineNo, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
                            int32_t radius);
// The band of half width d + w/2 around the segment (distinct ends).
Heiro* LineBandShape(DDMContext* ctx, int32_t d, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t w,
                     int endShape);
// The band around the arc, with round caps; a hole where the caps of an arc
// above half a turn close it. Null for radius 0.
Nuri* ArcBandShape(DDMContext* ctx, int32_t d, int clockwise, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                   int32_t cx, int32_t cy, int32_t radius, int32_t w);
// The full circle of radius d + r about the centre.
Heiro* CircleHeiro(DDMContext* ctx, int32_t d, int32_t cx, int32_t cy, int32_t r);
// The pad the via row gives on the level, grown by d.
Heiro* PadClearanceShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, int32_t viaNo, int32_t cx,
                         int32_t cy);
// The drilled hole of a via without a pad on the level, grown by d.
Heiro* ViaHoleClearanceShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, int32_t viaNo, int32_t cx,
                             int32_t cy);
// The same with the pad looked for on padLevel (a pin's swapped level) and
// the hole tested against the given layer.
Heiro* ViaHoleClearanceShapeOnLayer(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t padLevel, int16_t layer,
                                    int32_t viaNo, int32_t cx, int32_t cy);
// The half sizes about the centre of the box PadClearanceShape and
// ViaHoleClearanceShapeOnLayer test against the area (grown by d, touching
// counts) before they make a shape; false where they make none whatever the
// area.
bool PadReachHalfSizes(DDMContext* ctx, int16_t level, int32_t viaNo, int32_t* hx, int32_t* hy);
bool ViaHoleReachHalfSizes(DDMContext* ctx, int16_t padLevel, int16_t layer, int32_t viaNo, int32_t* hx,
                           int32_t* hy);
// A hole of the hole-table type word (bits 8-11 the shape code, bit 11 no
// shape) and half sizes, grown by d.
Heiro* HoleClearanceShape(DDMContext* ctx, int32_t d, uint32_t holeType, int32_t cx, int32_t cy, int32_t hx,
                          int32_t hy);
