// The net-number index of a store: which position of the root's net list
// holds the first net group of each net number. Kept beside the store, never
// in it, and brought up to date by the look-ups themselves.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"

// The first net group of the root's net list with that net number, or null:
// what a walk of the list from its start finds, without the walk.
NetGrpData* NetIndexFind(DDMContext* ctx, int32_t netNo);
// Drops the store's index, to be rebuilt at the next look-up: for callers
// that change the net number of a group already in the list.
void NetIndexForget(DDMContext* ctx);
