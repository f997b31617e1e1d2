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
// (3) Lists are found on the loaded pages themselves, not through the roots,
//     so nothing is made before the serials are claimed. The reader's sink
//     notes each page's lists and key links as it makes the page, while the
//     page is at hand; the checks after the load work on those notes and
//     never walk the chains across the store.
#include "core/db/files/load_lists_internal.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/res/string_table.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/pack_internal.h"
#include "core/db/store/page_store_internal.h"
#include "platform/msgbox.h"

namespace {

constexpr int kIdsListsReconciled = 1400;

// Drops the list's entries naming no page or a page named before in it.
// 'named' is scratch room kept from list to list.
int32_t DropUnloaded(DDMContext* ctx, const PackList& l, std::vector<std::pair<DAMPageNo, int32_t>>* named) {
  named->clear();
  for (int32_t i = 0, n = PACK_Count(l); i < n; ++i)
    if (DAMPageNo no = PACK_At(l, i)) named->emplace_back(no, i);
  // By number, then place: the first entry of each number is the one kept.
  std::sort(named->begin(), named->end());
  int32_t dropped = 0;
  for (size_t k = 0; k < named->size(); ++k) {
    const auto [no, i] = (*named)[k];
    const bool repeated = k > 0 && (*named)[k - 1].first == no;
    if (!repeated && DDM_WalkPage(ctx, no)) continue;
    PACK_Set(l, i, 0);
    ++dropped;
  }
  if (dropped) PACK_Compact(ctx, l);
  return dropped;
}

}  // namespace

void TPW_NoteLoaded(TpwLoadNotes* notes, DataPH* page) {
  DAM_NoteLoaded(&notes->pages, page);
  const size_t had = notes->lists.size();
  PACK_ListsOf(page, &notes->lists);
  // Most pages carry no list: only the lists with a place are kept.
  notes->lists.erase(std::remove_if(notes->lists.begin() + had, notes->lists.end(),
                                    [](const PackList& l) { return !l.data; }),
                     notes->lists.end());
}

namespace {

// Notes (1) for the lists of the pages just read; the entries dropped.
int32_t ReconcileLists(DDMContext* ctx, const std::vector<PackList>& lists) {
  for (const PackList& l : lists) {
    for (int32_t i = 0, n = PACK_Count(l); i < n; ++i) DAM_ClaimPageNo(ctx->dam, PACK_At(l, i));
  }
  int32_t dropped = 0;
  std::vector<std::pair<DAMPageNo, int32_t>> named;
  for (const PackList& l : lists) dropped += DropUnloaded(ctx, l, &named);
  return dropped;
}

}  // namespace

int32_t TPW_ReconcileLoaded(DDMContext* ctx, TpwLoadNotes* notes) {
  if (!ctx || !notes) return 0;
  const int32_t dropped = ReconcileLists(ctx, notes->lists);
  DAM_RepairLoadedKeyChains(ctx->dam, &notes->pages);
  return dropped;
}

int32_t TPW_ReconcileAdded(DDMContext* ctx, TpwLoadNotes* notes) {
  if (!ctx || !notes) return 0;
  const int32_t dropped = ReconcileLists(ctx, notes->lists);
  // The pages read join chains the open design's pages are in: the chains
  // are repaired over the whole store.
  DAM_RepairKeyChains(ctx->dam);
  return dropped;
}

void TPW_ReportReconciled(const TpwReadOptions& o, int32_t dropped) {
  if (dropped > 0 && o.mode == kTpwReadDesign) {
    plat::MessageBox(o.owner, QNT_LoadString(kIdsListsReconciled), o.caption ? o.caption : "",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
}
