// Dropping foreign records from figure-line pages.
#include "core/db/figures/fig_page_cleanup.h"

#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"

namespace {
constexpr int16_t kKindLine = 1297;
constexpr int16_t kKindArcs[] = {1313, 1314};
constexpr uint32_t kDeleted = 0x80000000u;
}  // namespace

int FigLinePageCleanup(DDMContext* ctx) {
  if (!ctx) return 0;
  int deleted = 0;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    // Other level pages must be passed over: via records, for example, would fail the kind test
    // below and be deleted.
    if (h->dataCode != kPageCodeFigLinePage) return;
    ForEachLive<QNFigRec>(h, kDeleted, [&](QNFigRec& r) {
      if (r.kind == kKindLine || r.kind == kKindArcs[0] || r.kind == kKindArcs[1]) return;
      // Only the status bit changes. The record keeps its slot, so the indexes of the records
      // after it stay valid.
      r.status |= kDeleted;
      deleted = 1;
    });
  });
  return deleted;
}
