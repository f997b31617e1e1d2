// The live pins of a net bucketed in cells wider than the reach of a rats end
// on a pin, so that a point is compared with the pins of its own and the
// eight next cells only. The pins are kept sorted by cell: the three cells
// of a row are one run, found by a binary search.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/nets/rats_remake.h"

struct RatsPinGrid {
  static constexpr int32_t kReach = 100;  // a rats end this near a live pin lies on it
  static constexpr int32_t kCell = 128;
  struct Pin {
    int64_t key;  // the cell, ordered by row then column
    int32_t x, y;
    bool operator<(const Pin& o) const { return key < o.key; }
  };
  std::vector<Pin> pins;  // sorted by cell: a row's cells lie together

  static int64_t CellOf(int32_t v) { return v >= 0 ? v / kCell : (int64_t{v} - kCell + 1) / kCell; }
  static int64_t Key(int64_t cx, int64_t cy) { return cy * (int64_t{1} << 32) + (cx + (int64_t{1} << 31)); }

  RatsPinGrid(DDMContext* ctx, RatsPinList* list) {
    for (int32_t i = 0; list && i < list->count; ++i) {
      const RatsPinEntry& e = RatsPinEntries(list)[i];
      void* page = DAM_GetPage(ctx->dam, e.figPage);
      if (const auto* rec = page ? reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, e.figIndex)) : nullptr)
        pins.push_back({Key(CellOf(rec->p.pos.x), CellOf(rec->p.pos.y)), rec->p.pos.x, rec->p.pos.y});
    }
    std::sort(pins.begin(), pins.end());
  }
  bool Near(int32_t x, int32_t y) const {
    const int64_t cx = CellOf(x), cy = CellOf(y);
    for (int64_t j = cy - 1; j <= cy + 1; ++j)
      for (auto at = std::lower_bound(pins.begin(), pins.end(), Pin{Key(cx - 1, j), 0, 0});
           at != pins.end() && at->key <= Key(cx + 1, j); ++at)
        if (Distance_Pnt_to_Pnt(at->x, at->y, x, y) <= kReach) return true;
    return false;
  }
};
