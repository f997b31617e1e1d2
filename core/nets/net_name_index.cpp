// The name index of the net lookups (see the header).
//
// The key is the name's first 29 bytes before its trailing blanks, with A-Z
// as a-z: names the lookup takes as equal always share it, so the index only
// narrows the groups down; each candidate is then checked by the lookup
// itself, in net-list order.
#include "core/nets/net_name_index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/nets/net_group_name.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"

struct NetNameIndex {
  std::unordered_map<std::string, std::vector<int32_t>> groups;  // key -> list positions, in order
};

namespace {

constexpr size_t kNameCompareBytes = 30;

std::string IndexKey(const char* name, size_t bytes) {
  std::string key(name, std::min<size_t>(NetNameTrimmedLength(name, bytes), kNameCompareBytes - 1));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}

}  // namespace

NetNameIndex* DDM_NetNameIndex_Build(DDMContext* ctx) {
  auto* index = new NetNameIndex;
  for (int32_t g = 0, n = ctx ? NetListCount(ctx) : 0; g < n; ++g)
    if (const NetGrpData* grp = NetListGroup(ctx, g))
      index->groups[IndexKey(grp->netName, sizeof grp->netName)].push_back(g);
  return index;
}

void DDM_NetNameIndex_Free(NetNameIndex* index) { delete index; }

int32_t DDM_NetNameIndex_NetNo(DDMContext* ctx, const NetNameIndex* index, const char* name) {
  if (!ctx || !index || !name) return -1;
  const auto found = index->groups.find(IndexKey(name, std::strlen(name)));
  if (found == index->groups.end()) return -1;
  const NetGrpData* grp = DDM_GetNetGrpData_NameAmong(ctx, name, found->second.data(), int32_t(found->second.size()));
  return grp ? grp->netNo : -1;
}
