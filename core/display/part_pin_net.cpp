/*
 * Searches the part's pins afresh on each call, keeping nothing between calls, and stops at the
 * first live record whose number matches.
 */
#include "core/display/part_pin_net.h"

#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"

int32_t DDM_PartPinNet(DDMContext* ctx, int32_t partKey, int16_t pinNo) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // Without an environment table the answer is 0, the same as with the switch off.
  if (!env || !(env->netColourBits & 1)) return 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 4, partKey); p;
       p = dam_NextPage(p, kKindPartPins, 4, partKey)) {
    const auto* r = static_cast<const SymPinRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(SymPinRec)); i < n; ++i)
      if (!(r[i].status & kFigDeleted) && r[i].pinNo == pinNo) return r[i].lgNet > 0 ? r[i].lgNet : 0;
  }
  return 0;
}
