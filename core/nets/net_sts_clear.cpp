/*
 * Masks the bits out in place, group by group; a null context counts as an empty list.
 */
#include "core/nets/net_sts_clear.h"

#include "core/nets/net_walk_internal.h"

void DDM_NetStsClear(DDMContext* ctx, uint32_t bits) {
  for (int32_t g = 0, n = ctx ? NetListCount(ctx) : 0; g < n; ++g)
    if (NetGrpData* grp = NetListGroup(ctx, g)) grp->status &= ~bits;
}
