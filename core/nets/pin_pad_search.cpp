// The pin under a point on one level.
#include "core/nets/pin_pad_search.h"

#include "core/db/figures/figure_record.h"
#include "core/nets/pin_hit.h"
#include "core/nets/sym_walk_internal.h"

int DDM_PinPadSearch(DDMContext* ctx, int16_t level, int skipHeld, int32_t x, int32_t y, FmtXY* at) {
  if (!ctx || level <= 0) return 0;
  // Deleted records are passed over in either mode; held ones join the mask only with skipHeld, so
  // one status test covers both.
  const uint32_t passed = kFigDeleted | (skipHeld ? kFigHeld : 0u);
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part || (part->flags & kSymPlaceDeleted)) continue;
    const int side = int(part->placement & 1);
    bool found = false;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      // ForEachPartPage goes on to the part's remaining pages after a hit. Testing found here
      // keeps a later page from replacing the first pin's position in *at, which is left untouched
      // on a miss.
      for (int32_t r = 0, m = PinRecCount(ctx, page); !found && r < m; ++r) {
        const auto* pin = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, r));
        if (!pin || (pin->status & passed) ||
            !PinPadHit(ctx, level, side, pin->tableNo, pin->p.pos.x, pin->p.pos.y, x, y))
          continue;
        if (at) *at = FmtXY{pin->p.pos.x, pin->p.pos.y};
        found = true;
      }
    });
    if (found) return 1;
  }
  return 0;
}
