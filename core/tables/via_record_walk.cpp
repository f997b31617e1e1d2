// Record walks over the level pages of a design (see the header).
#include <algorithm>

#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_via.h"
#include "core/tables/via_record_walk_internal.h"

// Walks stored records and hands each to a callback. The first walk follows root list 2 to the
// level pages and their data pages, filtering by page code but not by record status; the second
// goes net by net and skips deleted vias. Pages that cannot be fetched are passed over.
int64_t TBL_ForEachLevelRecord(DDMContext* ctx, uint32_t pageCode, uint32_t recordBytes,
                               const std::function<void(DataPH*, char*)>& fn) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return 0;
  int64_t visited = 0;
  for (int32_t i = 0; i < root->lists[2].count; ++i) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, i)));
    if (!lp) continue;
    for (int32_t j = 0; j < lp->count; ++j) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, j));
      if (!h || h->dataCode != pageCode) continue;
      // Limits the stored count to what the page can hold: room for 10 with a count of 12 visits
      // 10, a negative count none. recordBytes must not be 0.
      int64_t held = (int64_t{h->pageSize} - kDataPHBytes) / recordBytes;
      int64_t n = std::clamp<int64_t>(h->cnt, 0, held);
      char* records = static_cast<char*>(DAM_GetPageData(h));
      for (int64_t r = 0; r < n; ++r, ++visited) fn(h, records + r * recordBytes);
    }
  }
  return visited;
}

void TBL_ForEachLiveSigVia(DDMContext* ctx, const std::function<void(SigVia*, int32_t)>& fn) {
  for (int32_t i = 0, n = NetListCount(ctx); i < n; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    // Both the count and the group's list room bound the index.
    for (int32_t j = 0; grp && j < grp->count && j < NetGrpListRoom(grp); ++j) {
      void* page = NetGrpDataPage(ctx, grp, j, kPageCodeSigVia);
      for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
        auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
        if (via && !(via->status & kSigStsDeleted)) fn(via, grp->netNo);
      }
    }
  }
}
