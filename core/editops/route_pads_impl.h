// Template bodies of route_pads_internal.h.
#pragma once
#include "core/db/figures/level_walk_internal.h"

// Filters the level walk by page code, then by the page's first key, before visiting the records
// not deleted.
template <typename Fn>
void ForEachFigureRecord(DDMContext* ctx, uint32_t pageCode, const int16_t* level, Fn fn) {
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    if (h->dataCode != pageCode) return;
    if (level && h->key[0].value != *level) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, fn);
  });
}
