/*
 * Deletes by mark alone: a record of the level gets its deleted bit and stays in its page, so the
 * other records keep their indexes.
 */
#include "core/editops/fig_level_clear.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"

int FigLevel_DeleteLines(int16_t level) {
  int n = 0;
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 0, 0); p; p = dam_PrevPage(p, kKindFigLines, 0, 0)) {
    if (static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)) != level) continue;
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i) {
      QNFigRec& r = recs[i];
      // Records deleted before are neither reported nor counted again.
      if (r.status & kFigDeleted) continue;
      r.status |= kFigDeleted;
      TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeFigLinePage, 0, level, r.elementNo, 0, 0, 0, 0, nullptr);
      ++n;
    }
  }
  return n;
}
