// The logical nets' names in root order.
#include "core/nets/net_name_list.h"

#include <cstring>

#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"

int32_t DDM_NetNamesInRootOrder(DDMContext* ctx, std::vector<std::string>* names) {
  names->clear();
  for (int32_t i = 0, n = NetListCount(ctx); i < n; ++i) {
    const NetGrpData* grp = NetListGroup(ctx, i);
    // Positions that resolve to no net group are skipped, so a name's index in the result can be
    // lower than its net-list position.
    if (!grp) continue;
    // The length is bounded because the field need not be terminated.
    names->emplace_back(grp->netName, strnlen(grp->netName, kNetNameBytes));
  }
  return int32_t(names->size());
}
