/*
 * Walks the net groups of the work store and writes the level and line number of each group's
 * table row into the group and its live rats, in a context opened and closed here.
 */
#include "core/nets/rats_level_move.h"

#include "core/db/store/design_context.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"

namespace {

// A null table yields no row, so every net group is then left as it is.
const SigLinDlgRow* RowOf(const SigLinDlgTable* table, int32_t netNo) {
  for (int32_t i = 0; table && i < table->count; ++i)
    if (table->rows[i].netNo == netNo) return &table->rows[i];
  return nullptr;
}

}  // namespace

int DDM_RatsLevelMove(plat::Hwnd owner, const SigLinDlgTable* table) {
  DDMContext* ctx = DDM_Open(DAM_GetStoreHandle());
  if (!ctx) return 1;
  DDM_SetOwnerWnd(ctx, owner);
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    const SigLinDlgRow* row = grp ? RowOf(table, grp->netNo) : nullptr;
    if (!row) continue;
    grp->ratsLevel = row->ratsLevel;
    grp->ratsLineNo = row->ratsLineNo;
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
      for (int32_t r = 0, n = page ? SigPageCount(ctx, page) : 0; r < n; ++r) {
        auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
        // A slot of another kind ends the page, whereas a deleted rats is merely passed over
        // because live ones may follow.
        if (!rats || rats->kind != kSigKindRats) break;
        if (rats->status & kSigStsDeleted) continue;
        rats->level = row->ratsLevel;
        rats->lineNo = row->ratsLineNo;
      }
    }
  }
  DDM_Close(ctx);
  return 1;
}
