/*
 * Reads the net number through the entry's owner page, which must carry the net group code and be
 * large enough for the struct before it is cast.
 */
#include "core/nets/sel_data_net.h"

#include "core/nets/net_walk_internal.h"
#include "core/nets/sym_walk_internal.h"

int32_t DDM_Get_SelDataNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SelectGrpData* e = ctx ? SelEntry(sel, g, c) : nullptr;
  if (!e) return -1;
  void* page = DAM_GetPage(ctx->dam, e->ownerPageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup || SigPageDataBytes(page) < int64_t(sizeof(NetGrpData)))
    return -1;
  return static_cast<const NetGrpData*>(page)->netNo;
}
