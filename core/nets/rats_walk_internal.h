// Walking the live rats of one net group.
#pragma once
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"

// Every live rats of the group's rats pages, in list and page order.
template <typename Fn>
void ForEachLiveRats(DDMContext* ctx, const NetGrpData* grp, Fn fn) {
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
    for (int32_t r = 0, n = page ? SigPageCount(ctx, page) : 0; r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      if (!rats || rats->kind != kSigKindRats) break;
      if (!(rats->status & kSigStsDeleted)) fn(*rats);
    }
  }
}
