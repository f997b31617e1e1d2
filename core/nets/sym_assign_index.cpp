// The assign-name index of the part pin lookups (see the header).
//
// Keyed by the name's first 16 bytes (net_name_index_internal.h); each
// candidate is checked with the lookup's own comparison, in part-list order.
#include "core/nets/sym_assign_index.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/nets/net_name_index_internal.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"

// Answers repeated pin lookups by assign name without walking the whole part list each time. One
// pass in DDM_SymAssignIndex_Build files the list position of each live part under its key; a
// lookup then reads that one bucket and hands the part it settles on to DDM_GetSymPinSelOfPart.
// The index holds positions, not part addresses, so parts are fetched afresh on each lookup, and
// it does not follow later changes to the part list.
struct SymAssignIndex {
  std::unordered_map<std::string, std::vector<int32_t>> parts;  // key -> list positions, in order
};

namespace {

constexpr size_t kAssignCompareBytes = 17;

std::string IndexKey(const char* name, size_t bytes) { return NameIndexKey(name, bytes, kAssignCompareBytes); }

}  // namespace

SymAssignIndex* DDM_SymAssignIndex_Build(DDMContext* ctx) {
  auto* index = new SymAssignIndex;
  // A null ctx counts as 0 parts, so the result is an empty index, not null.
  for (int32_t i = 0, n = ctx ? SymPartCount(ctx) : 0; i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (part && SymIsLive(ctx, part)) index->parts[IndexKey(part->assignName, sizeof part->assignName)].push_back(i);
  }
  return index;
}

void DDM_SymAssignIndex_Free(SymAssignIndex* index) { delete index; }

SelectObj* DDM_SymAssignIndex_Pins(DDMContext* ctx, const SymAssignIndex* index, const char* assign,
                                   const char* pinName) {
  return DDM_SymAssignIndex_PinsOf(ctx, index, assign, pinName, false);
}

SelectObj* DDM_SymAssignIndex_PinsOf(DDMContext* ctx, const SymAssignIndex* index, const char* assign,
                                     const char* pinName, bool all) {
  if (!ctx || !index || !assign || !pinName) return nullptr;
  const auto found = index->parts.find(IndexKey(assign, std::strlen(assign)));
  if (found == index->parts.end()) return nullptr;
  for (int32_t i : found->second) {
    SymPlace* part = SymPartAt(ctx, i);
    // The key only narrows the choice, and the part at this position may have changed since the
    // build, so liveness and name are both tested again.
    if (!part || !SymIsLive(ctx, part) ||
        !NetNamesEqual(part->assignName, sizeof part->assignName, assign, std::strlen(assign), true,
                       kAssignCompareBytes))
      continue;
    // The first agreeing part decides: when it lacks the pin, its empty list is returned and no
    // later part of the same name is tried.
    return DDM_GetSymPinSelOfPart(ctx, part, pinName, all);
  }
  return nullptr;
}
