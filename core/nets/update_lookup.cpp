// Pins and signal vias by element number for the application of received
// updates (see the header). The walks are bounded by each page's own record
// count and bytes; a page that is not there is passed over.
#include "core/nets/update_lookup.h"

#include "core/nets/pin_via_walk_internal.h"

QNFigRec* QNPINSearch_tzm(DDMContext* ctx, int32_t elementNo) {
  if (!ctx || elementNo <= 0) return nullptr;
  QNFigRec* found = nullptr;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n && !found; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0, m = PinRecCount(ctx, page); !found && i < m; ++i) {
        auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
        if (pin && pin->elementNo == elementNo) found = pin;
      }
    });
  }
  return found;
}

SigVia* DDM_SigViaCatch_tzm(DDMContext* ctx, int32_t elementNo) {
  if (!ctx || elementNo <= 0) return nullptr;
  SigVia* found = nullptr;
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
    if (code != kPageCodeSigVia) return false;
    for (int32_t r = 0, m = SigPageCount(ctx, page); r < m; ++r) {
      auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
      if (!via || via->kind != kSigKindVia) break;
      if (via->elementNo == elementNo) {
        found = via;
        return true;
      }
    }
    return false;
  });
  return found;
}
