/*
 * Counts rats over all net groups under a temporary condition, freed after the count; without one,
 * the caller's table comes back unchanged.
 */
#include "core/select/rats_collect.h"

#include "core/nets/rats_count.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"


void* cFM_Rats_CollectLineData(DDMContext* ctx, plat::Hwnd owner, void* table, int32_t* count) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return table;
  table = DDM_DrcSigRatsCountGet(ctx, cond, owner, count, table);
  DDM_DelSelCondition(ctx, cond);
  return table;
}
