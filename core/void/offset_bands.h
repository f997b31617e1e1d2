// The offset of a region by set operations, for the regions whose corner
// passes left contours crossing themselves or each other (spikes narrower
// than the distance folded over, lobes grown into one another): the booleans
// give outlines that cross nowhere.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/void/heiro.h"

// Whether two edges of the region's contours share a point (within the
// crossing rules' 5 units) other than the vertex neighbours meet at.
bool NuriCrossesItself(const Nuri* r);
// The region grown (d > 0) or shrunk (d < 0) by |d|: united with, or less,
// the band of half width |d| with round ends about every edge of its
// contours; the corners come out round. Shrunk, the bands are united first
// and the pieces are the holes of the union lying in the region; where a
// union fails, a point test comes too near a contour to tell, or a piece
// is not |d| inside the region or crosses itself, the bands are cut one by
// one, as grown ones are united one by one. A set of the pieces (none when shrinking leaves
// nothing), or null when a set operation failed (memory, a walk that gave
// up). The region stays the caller's. When PROVED is given, it tells
// whether the pieces came from the united bands and so are already proved
// |d| inside the region (kOffsetSlack) and crossing nowhere; the cuts' pieces
// are not.
Nuris* NuriOffsetByBands(DDMContext* ctx, const Nuri* r, int32_t d, bool* proved = nullptr);
// The region grown by D > 0 as NuriOffsetByBands grows it, the bands
// united first (as a shrink unites them) and then with the region: the same
// point set by another order of unions, for a grow whose unions in turn
// left a band out. Null when a union failed; the region stays the caller's.
Nuris* NuriGrowByUnitedBands(DDMContext* ctx, const Nuri* r, int32_t d);
