// The signal via a selection entry of group 0 names, with the net of the net
// page the entry gives as owner.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

struct SelVia {
  SigVia* via = nullptr;  // null when the net page or the data page is missing
  int32_t netNo = 0;
};

inline int32_t SelGroup0Count(DDMContext* ctx, const SelectObj* sel) {
  return ctx && DDM_GetSelectGrpNum(ctx, sel) > 0 ? DDM_GetSelectGrpDataNum(ctx, sel, 0) : 0;
}

inline SelVia SelEntryVia(DDMContext* ctx, const SelectObj* sel, int32_t c) {
  const SelectGrpData& e = sel->grp[0]->data[c];
  void* net = IsPagenoEmpty(e.ownerPageNo) ? nullptr : DAM_GetPage(ctx->dam, e.ownerPageNo);
  void* page = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
  if (!net || !page || DAM_GetPageCode(page) != kPageCodeSigVia) return {};
  auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, e.index));
  if (!via || via->kind != kSigKindVia) return {};
  return {via, static_cast<NetGrpData*>(net)->netNo};
}
