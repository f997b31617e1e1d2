// What the void stores of each region it leaves: the copper the plane line
// draws of it (the plane outline offset the check, the outputs and the view
// draw from), never nearer other copper than the region as cut.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/void/heiro.h"
#include "core/void/passes/void_run.h"

// The gap the design's check keeps between fills of one net (its same-net
// fill rule); 0 when the design has no check settings.
int32_t VoidSameNetGap(DDMContext* ctx);

// What the plane line draws of region R (as cut, grown back and cleaned up)
// of the fill F, written on LEVEL with a plane line of half width HALF: R
// itself when its drawn outline is one piece; when it falls apart into
// several and SPLIT is on, those pieces grown back by HALF, each stored on
// its own, provided each grown piece is a sound shape within R (else R as
// cut); nothing when R is narrower than the line everywhere. Only pieces the
// plane outline offset draws are kept. Null when memory ran out.
Nuris* VoidDrawnRegion(DDMContext* ctx, const Nuri* r, int32_t half, bool split, const VoidFill& f, int16_t level);

// Leaves out of the set (nulls in its slots) the smaller of every two
// regions nearer each other than GAP without touching, the largest kept
// first: the check's same-net fill rule would find a sliver between them.
// Nothing for a GAP of 0.
void VoidKeepApart(Nuris* s, int32_t gap);
