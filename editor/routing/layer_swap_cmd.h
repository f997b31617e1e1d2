// Layer swap: a run of one net's lines on one level, between two picks, is
// moved to the target level of the layer swap panel, with the vias at its
// ends made or changed by the level change.
#pragma once
#include <cstdint>

struct DDMContext;

// The level a pick on a line of 'level' swaps to: the level's swap partner
// when that partner is of data type 2 or 15 and no plane level, else the
// line's own level.
int16_t LayerSwapPartner(DDMContext* ctx, int16_t level);

// The warning (UTF-8) of a failed level change, or null for a code without
// one.
const char* LayerSwapErrorText(int code);
