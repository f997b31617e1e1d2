/*
 * Reads and writes four settings kept in a net group, found by name through the same look-up in
 * both routines. The reader fills its outputs even when the look-up fails; the writer then leaves
 * everything as it was.
 */
#include "core/nets/net_group_siglin.h"

#include "core/nets/net_group.h"
#include "core/nets/net_group_name.h"

int DDM_GetNetGrpSigLinData(DDMContext* ctx, const char* name, int16_t* ratsLevel, int32_t* ratsLineNo,
                            int32_t* routeLineNo, int32_t* ruleNo) {
  const NetGrpData* grp = ctx ? DDM_GetNetGrpData_Name(ctx, name) : nullptr;
  // An output pointer may be null when the caller has no use for that value.
  if (ratsLevel) *ratsLevel = grp ? grp->ratsLevel : 0;
  if (ratsLineNo) *ratsLineNo = grp ? grp->ratsLineNo : 0;
  if (routeLineNo) *routeLineNo = grp ? grp->routeLineNo : 0;
  if (ruleNo) *ruleNo = grp ? grp->ruleNo : 0;
  return grp ? 1 : 0;
}

int DDM_SetNetGrpSigLinData(DDMContext* ctx, const char* name, int16_t ratsLevel, int32_t ratsLineNo,
                            int32_t routeLineNo, int32_t ruleNo) {
  NetGrpData* grp = ctx ? DDM_GetNetGrpData_Name(ctx, name) : nullptr;
  if (!grp) return 0;
  grp->ratsLevel = ratsLevel;
  grp->ratsLineNo = ratsLineNo;
  grp->routeLineNo = routeLineNo;
  grp->ruleNo = ruleNo;
  return 1;
}
