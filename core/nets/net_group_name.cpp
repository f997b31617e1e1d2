/*
 * Looks a net group up by name with a plain walk in order, over the whole net list or over
 * positions the caller has narrowed it to; both entry points apply the same comparison.
 */
#include "core/nets/net_group_name.h"

#include <cstring>

#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"

namespace {

// "設定なし" in CP932: the plane and line settings write it where no net is set.
constexpr char kNoNetName[] = "\x90\xdd\x92\xe8\x82\xc8\x82\xb5";
// Two bytes short of the name field, so names that differ only in bytes 31 and 32 count as equal.
constexpr size_t kNameCompareBytes = 30;

}  // namespace

NetGrpData* DDM_GetNetGrpData_NameAmong(DDMContext* ctx, const char* name, const int32_t* positions, int32_t count) {
  if (!ctx || !name || std::strcmp(name, kNoNetName) == 0) return nullptr;
  const size_t nameBytes = std::strlen(name);
  const int32_t nets = NetListCount(ctx);
  for (int32_t k = 0; k < count; ++k) {
    // A position at or past the present list length is skipped, not looked up.
    NetGrpData* grp = positions[k] < nets ? NetListGroup(ctx, positions[k]) : nullptr;
    if (grp && NetNamesEqual(name, nameBytes, grp->netName, sizeof grp->netName, true, kNameCompareBytes)) return grp;
  }
  return nullptr;
}

NetGrpData* DDM_GetNetGrpData_Name(DDMContext* ctx, const char* name) {
  if (!ctx || !name || std::strcmp(name, kNoNetName) == 0) return nullptr;
  size_t nameBytes = std::strlen(name);
  int32_t count = NetListCount(ctx);
  for (int32_t i = 0; i < count; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    if (grp && NetNamesEqual(name, nameBytes, grp->netName, sizeof grp->netName, true, kNameCompareBytes)) return grp;
  }
  return nullptr;
}
