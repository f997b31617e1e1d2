// The pin and the signal via of a net near a point (see the header).
#include "core/nets/near_pin_via.h"

#include "core/base/geometry/distance.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// The comparison is strict: a distance of 99 is near, 100 is not.
constexpr int32_t kNear = 100;

bool Near(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return Distance_Pnt_to_Pnt(ax, ay, bx, by) < kNear; }

}  // namespace

QNFigRec* DDM_SigTmpLine_GetSamePntPin(DDMContext* ctx, int32_t net, int32_t x, int32_t y, void** pinFigurePage,
                                       int32_t* index) {
  if (!ctx) return nullptr;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part || (part->flags & kSymPlaceDeleted)) continue;
    QNFigRec* found = nullptr;
    // The page walk is not stopped by a hit, so the test of 'found' in the loop keeps a later page
    // from replacing the first match. The optional outputs are written together with that match
    // and stay untouched when there is none.
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0, m = PinRecCount(ctx, page); !found && i < m; ++i) {
        auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
        const bool present = !(rec->status & kFigDeleted) || (rec->status & kFigHeldByOther);
        if (!present || rec->lgNet != net || !Near(rec->p.pos.x, rec->p.pos.y, x, y)) continue;
        found = rec;
        if (pinFigurePage) *pinFigurePage = page;
        if (index) *index = i;
      }
    });
    if (found) return found;
  }
  return nullptr;
}

SigVia* DDM_SigTmpLine_GetSamePntVia(DDMContext* ctx, int32_t net, int32_t x, int32_t y) {
  if (!ctx) return nullptr;
  SigVia* found = nullptr;
  // More than one group can carry the same net number, so the walk goes on through them until the
  // callback returns true.
  ForEachGroupOfNet(ctx, net, [&](NetGrpData* grp) {
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia);
      // An entry that is not a signal via page comes back null and counts as zero records. A null
      // slot further down ends its own page but not the group.
      for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
        auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
        if (!via) break;
        // Stores the hit and returns true in one step, which ends the walk over the groups as
        // well.
        if (!(via->status & (kSigStsDeleted | kSigStsHidden)) && Near(via->x, via->y, x, y)) return (found = via) != nullptr;
      }
    }
    return false;
  });
  return found;
}
