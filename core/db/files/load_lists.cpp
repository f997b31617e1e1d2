// Reconciling the page lists and key chains of a design just read from a file
// with the pages that were really loaded.
//
// NOTES ON THE DESIGN
//
// (1) A list entry may name a page the reader skipped (a record it could not
//     use, a directory that counts too few) or name a page twice; the writer
//     writes every entry, so such an entry would make the next save write a
//     page twice, or initialisation make a new page under the skipped
//     number. Every number a list names is claimed in the store first, then
//     entries naming no loaded page and repeated entries leave their list.
// (2) Key-chain links of a file are not trusted: only links both loaded pages
//     confirm stay, and chains that close on themselves are opened.
// (3) Lists are found on the loaded pages themselves (walking each code
//     chain, bounded by the store's page bound), not through the roots, so
//     nothing is made before the serials are claimed.
#include "core/db/files/load_lists_internal.h"

#include <unordered_set>
#include <vector>

#include "core/base/res/string_table.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/pack_internal.h"
#include "core/db/store/page_store_internal.h"
#include "platform/msgbox.h"

namespace {

constexpr int kIdsListsReconciled = 1400;

std::vector<PackList> ListsOfTheStore(DDMContext* ctx) {
  std::vector<PackList> lists;
  WPSHandle store = ctx->dam->store;
  for (uint32_t code = 0; code < static_cast<uint32_t>(kDamCodesWithPages); ++code) {
    uint32_t steps = DAM_PageBound(store);
    for (DataPH* p = DAM_GetChainHead(store, code); p && steps--; p = DAM_LookupPage(store, p->olderPage)) {
      PACK_ListsOf(p, &lists);
    }
  }
  return lists;
}

// Drops the list's entries naming no page or a page named before in it.
int32_t DropUnloaded(DDMContext* ctx, const PackList& l) {
  std::unordered_set<DAMPageNo> seen;
  int32_t dropped = 0;
  for (int32_t i = 0, n = PACK_Count(l); i < n; ++i) {
    DAMPageNo no = PACK_At(l, i);
    if (no == 0 || (DDM_WalkPage(ctx, no) && seen.insert(no).second)) continue;
    PACK_Set(l, i, 0);
    ++dropped;
  }
  if (dropped) PACK_Compact(ctx, l);
  return dropped;
}

}  // namespace

int32_t TPW_ReconcileLoaded(DDMContext* ctx) {
  if (!ctx) return 0;
  std::vector<PackList> lists = ListsOfTheStore(ctx);
  for (const PackList& l : lists) {
    for (int32_t i = 0, n = PACK_Count(l); i < n; ++i) DAM_ClaimPageNo(ctx->dam, PACK_At(l, i));
  }
  int32_t dropped = 0;
  for (const PackList& l : lists) dropped += DropUnloaded(ctx, l);
  DAM_RepairKeyChains(ctx->dam);
  return dropped;
}

void TPW_ReportReconciled(const TpwReadOptions& o, int32_t dropped) {
  if (dropped > 0 && o.mode == kTpwReadDesign) {
    plat::MessageBox(o.owner, QNT_LoadString(kIdsListsReconciled), o.caption ? o.caption : "",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
}
