// Walks over the pages listed in the level pages of the root's level list and
// over the live records of a page of figure records or texts, bounded by the
// pages' own bytes.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"

// Calls fn(level, page header, page data) for every page listed in the level
// pages of the root's level list. Empty entries are passed over without asking
// the store for them, so a walk leaves no page-store error behind.
template <typename Fn>
void ForEachLevelEntry(DDMContext* ctx, Fn fn) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return;
  for (int32_t li = 0; li < std::max(root->lists[2].count, 0); ++li) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, li)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    const int16_t level = lp->level;
    for (int32_t pi = 0; pi < FigLevelPageEntryCount(lp); ++pi) {
      const DAMPageNo no = DDM_LevelPage_GetEntry(lp, pi);
      if (DataPH* h = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no)) fn(level, h, DAM_GetPageData(h));
    }
  }
}

// Calls fn(record) for every live record of a page of figure records or texts.
template <typename Rec, typename Fn>
void ForEachLive(DataPH* h, uint32_t deletedBit, Fn fn) {
  Rec* recs = static_cast<Rec*>(DAM_GetPageData(h));
  for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(Rec)); i < n; ++i)
    if (!(recs[i].status & deletedBit)) fn(recs[i]);
}

