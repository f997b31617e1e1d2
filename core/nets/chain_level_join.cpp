/*
 * Goes through the pin figure records of the placed parts until one at the exact point has a via
 * row with a pad on both levels, and answers 1 for it. A pin that fails the pad test does not end
 * the search, so another pin at the same point can still join the levels.
 */
#include "core/nets/chain_level_join.h"

#include "core/db/figures/figure_record.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kPinFarSide = 0x8000;
constexpr int32_t kFirstMadeRow = 1024;

}  // namespace

int DDM_ChainPinJoinsLevels(DDMContext* ctx, int32_t x, int32_t y, int16_t a, int16_t b) {
  if (!ctx) return 0;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  bool joined = false;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n && !joined; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      // The callback cannot end the page walk, so joined in this condition keeps later pages from
      // overwriting a hit.
      for (int32_t i = 0, m = PinRecCount(ctx, page); !joined && i < m; ++i) {
        const auto* pin = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, i));
        if (!pin || FigIsDeleted(*pin) || pin->p.pos.x != x || pin->p.pos.y != y) continue;
        int16_t la = a, lb = b;
        // Row 1023 with the far-side bit is asked on the swap levels, row 1024 on a and b
        // themselves, as is any pin when there is no level table.
        if (pin->tableNo < kFirstMadeRow && (pin->status & kPinFarSide) && levels) {
          la = TLV_GetSwapLevel(levels, a);
          lb = TLV_GetSwapLevel(levels, b);
        }
        joined = DDM_ViaRowPadOnLevel(ctx, pin->tableNo, la) && DDM_ViaRowPadOnLevel(ctx, pin->tableNo, lb);
      }
    });
  }
  return joined ? 1 : 0;
}
