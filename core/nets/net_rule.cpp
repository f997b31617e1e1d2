// The check rule of a net (see the header).
#include "core/nets/net_rule.h"

#include "core/nets/net_walk_internal.h"

int32_t sLN_NetData_Ret_DrcRuleNo(DDMContext* ctx, int32_t, int32_t net) {
  if (!ctx) return 0;
  const NetGrpData* grp = NetGrpFind(ctx, net);
  return grp ? grp->ruleNo : 0;
}
