// The name index of the net lookups (see the header).
//
// Keyed by the name's first 29 bytes (net_name_index_internal.h); each
// candidate is checked by the lookup itself, in net-list order. Groups join the net list only at its end: the
// index remembers how many entries it covers and takes in the new ones at the
// next lookup; a list that became shorter is indexed afresh.
#include "core/nets/net_name_index.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/nets/net_group_name.h"
#include "core/nets/net_name_index_internal.h"
#include "core/nets/net_walk_internal.h"

struct NetNameIndex {
  std::unordered_map<std::string, std::vector<int32_t>> groups;  // key -> list positions, in order
  int32_t covered = 0;                                            // list entries taken in
};

namespace {

constexpr size_t kNameCompareBytes = 30;

std::string IndexKey(const char* name, size_t bytes) { return NameIndexKey(name, bytes, kNameCompareBytes); }

void CatchUp(DDMContext* ctx, NetNameIndex* index) {
  const int32_t n = NetListCount(ctx);
  if (n < index->covered) {
    index->groups.clear();
    index->covered = 0;
  }
  for (int32_t g = index->covered; g < n; ++g)
    if (const NetGrpData* grp = NetListGroup(ctx, g))
      index->groups[IndexKey(grp->netName, sizeof grp->netName)].push_back(g);
  index->covered = n;
}

}  // namespace

NetNameIndex* DDM_NetNameIndex_Build(DDMContext* ctx) {
  auto* index = new NetNameIndex;
  if (ctx) CatchUp(ctx, index);
  return index;
}

void DDM_NetNameIndex_Free(NetNameIndex* index) { delete index; }

NetGrpData* DDM_NetNameIndex_Group(DDMContext* ctx, NetNameIndex* index, const char* name) {
  if (!ctx || !index || !name) return nullptr;
  CatchUp(ctx, index);
  const auto found = index->groups.find(IndexKey(name, std::strlen(name)));
  if (found == index->groups.end()) return nullptr;
  return DDM_GetNetGrpData_NameAmong(ctx, name, found->second.data(), int32_t(found->second.size()));
}

int32_t DDM_NetNameIndex_NetNo(DDMContext* ctx, NetNameIndex* index, const char* name) {
  const NetGrpData* grp = DDM_NetNameIndex_Group(ctx, index, name);
  return grp ? grp->netNo : -1;
}
