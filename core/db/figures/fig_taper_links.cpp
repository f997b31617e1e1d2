/*
 * Empties the taper link of live records on figure line pages only; the taper pages themselves are
 * left alone.
 */
#include "core/db/figures/fig_taper_links.h"

#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"

int DDM_ErrFigTDLinkClear(DDMContext* ctx) {
  if (!ctx) return 1;
  ForEachLevelEntry(ctx, [](int16_t, DataPH* h, void*) {
    if (h->dataCode == kPageCodeFigLinePage)
      ForEachLive<QNFigRec>(h, kFigDeleted, [](QNFigRec& f) { f.taperPage = MakeDAMPageNo(0, 0); });
  });
  return 1;
}
