// The live pins of a net bucketed in cells wider than the reach of a rats end
// on a pin, so that a point is compared with the pins of its own and the
// eight next cells only.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/nets/rats_remake.h"

struct RatsPinGrid {
  static constexpr int32_t kReach = 100;  // a rats end this near a live pin lies on it
  static constexpr int32_t kCell = 128;
  std::unordered_map<int64_t, std::vector<FmtXY>> cells;

  static int64_t Key(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }
  static int64_t CellOf(int32_t v) { return v >= 0 ? v / kCell : (int64_t{v} - kCell + 1) / kCell; }

  RatsPinGrid(DDMContext* ctx, RatsPinList* pins) {
    for (int32_t i = 0; pins && i < pins->count; ++i) {
      const RatsPinEntry& e = RatsPinEntries(pins)[i];
      void* page = DAM_GetPage(ctx->dam, e.figPage);
      if (const auto* rec = page ? reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, e.figIndex)) : nullptr)
        cells[Key(CellOf(rec->p.pos.x), CellOf(rec->p.pos.y))].push_back({rec->p.pos.x, rec->p.pos.y});
    }
  }
  bool Near(int32_t x, int32_t y) const {
    const int64_t cx = CellOf(x), cy = CellOf(y);
    for (int64_t i = cx - 1; i <= cx + 1; ++i)
      for (int64_t j = cy - 1; j <= cy + 1; ++j) {
        const auto it = cells.find(Key(i, j));
        if (it == cells.end()) continue;
        for (const FmtXY& p : it->second)
          if (Distance_Pnt_to_Pnt(p.x, p.y, x, y) <= kReach) return true;
      }
    return false;
  }
};
