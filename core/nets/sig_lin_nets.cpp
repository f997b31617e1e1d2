// Net questions answered from the net groups (see the header).
#include "core/nets/sig_lin_nets.h"

#include <cstdio>
#include <cstring>

#include "core/base/res/string_table.h"
#include "core/nets/net_group_name.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/sig_lin_nets_internal.h"
#include "core/nets/net_walk_internal.h"
#include "platform/sjis.h"

namespace {

// Null also for numbers below 1, so the lookups below answer such nets as if they had no group.
const NetGrpData* Group(DDMContext* ctx, int32_t netNo) { return ctx && netNo >= 1 ? NetGrpFind(ctx, netNo) : nullptr; }

}  // namespace

int SigLin_GetNameFromNetNo(DDMContext* ctx, int32_t netNo, char* out) {
  const NetGrpData* grp = Group(ctx, netNo);
  if (!grp || !out) return 0;
  // The extra zeroed byte ends the name even when it fills its whole field.
  char name[kNetNameBytes + 1] = {};
  std::memcpy(name, grp->netName, kNetNameBytes);
  NetNameCopy(out, kNetNameBytes, name);
  return 1;
}

// Negative numbers and 0 have fixed texts; the rest ask the name callback and fall back to the
// number, so with "%d" net 12 without a group gives "12". The copies are unbounded, so out must
// have room for the longest text.
char* NetNoText(DDMContext* ctx, int32_t netNo, char* out, int (*name)(DDMContext*, int32_t, char*),
                const char* numberFormat) {
  if (!out) return out;
  if (netNo < 0)
    std::strcpy(out, plat::ToSjis(QNT_LoadString(kStrNetUnconnected)).c_str());
  else if (netNo == 0)
    std::strcpy(out, plat::ToSjis(QNT_LoadString(kStrNetBroken)).c_str());
  else if (!name(ctx, netNo, out))
    std::sprintf(out, numberFormat, netNo);
  return out;
}

char* SigLin_GetNetNo2NetName(DDMContext* ctx, int32_t netNo, char* out) {
  return NetNoText(ctx, netNo, out, SigLin_GetNameFromNetNo, "%d");
}

// Answers 0 for a missing group as well as for a stored 0.
int16_t SigLin_GetRatsLevelFromNetNo(DDMContext* ctx, int32_t netNo) {
  const NetGrpData* grp = Group(ctx, netNo);
  return grp ? grp->ratsLevel : 0;
}

int32_t SigLin_GetRatsLineNoFromNetNo(DDMContext* ctx, int32_t netNo) {
  const NetGrpData* grp = Group(ctx, netNo);
  return grp ? grp->ratsLineNo : 0;
}

int32_t SigLin_GetSigLineNoFromNetNo(DDMContext* ctx, int32_t netNo) {
  const NetGrpData* grp = Group(ctx, netNo);
  return grp ? grp->routeLineNo : 0;
}

// Answers -1, not 0, when the name is not found; NetNoText turns a negative number into the
// unconnected text.
int32_t SigLin_GetNetnoFromName(DDMContext* ctx, const char* name) {
  const NetGrpData* grp = ctx && name ? DDM_GetNetGrpData_Name(ctx, name) : nullptr;
  return grp ? grp->netNo : -1;
}
