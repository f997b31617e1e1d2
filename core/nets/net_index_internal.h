// The net-number index of a store: which positions of the root's net list
// hold the net groups of each net number. Kept beside the store, never
// in it, and brought up to date by the look-ups themselves.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"

// The first net group of the root's net list with that net number, or null:
// what a walk of the list from its start finds, without the walk.
NetGrpData* NetIndexFind(DDMContext* ctx, int32_t netNo);
// The positions in the root's net list of every net group with that net
// number, in list order (empty when none, or when the design has no root):
// what a walk of the whole list admitting that number finds.
std::vector<int32_t> NetIndexPositions(DDMContext* ctx, int32_t netNo);
// Calls fn(grp) for the net groups of that number in list order, as a walk of
// the whole list admitting that number meets them, until fn returns true;
// true when it did.
template <typename Fn>
bool ForEachGroupOfNet(DDMContext* ctx, int32_t netNo, Fn fn) {
  for (int32_t i : NetIndexPositions(ctx, netNo))
    if (NetGrpData* grp = NetListGroup(ctx, i); grp && grp->netNo == netNo && fn(grp)) return true;
  return false;
}
// Drops the store's index, to be rebuilt at the next look-up: for callers
// that change the net number of a group already in the list.
void NetIndexForget(DDMContext* ctx);
