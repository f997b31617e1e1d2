/*
 * Counts the live rats of the net groups a condition selects, by level and line number, into one
 * heap block that grows entry by entry. Each rats is looked up by a linear search and appended
 * when its pair is new, so the block may move in the middle of a walk.
 */
#include "core/nets/rats_count.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/rats_walk_internal.h"

namespace {

int32_t& TableCount(void* table) { return *static_cast<int32_t*>(table); }

// The entry of (level, line number), appended when missing; null when the
// heap refused.
RatsCountEntry* EntryOf(void** table, plat::Hwnd owner, int32_t* count, uint16_t level, int32_t lineNo) {
  RatsCountEntry* e = RatsCountEntries(*table);
  const int32_t n = TableCount(*table);
  for (int32_t i = 0; i < n; ++i)
    if (e[i].level == level && e[i].lineNo == lineNo) return &e[i];
  // With two entries present this asks for 4 + 18 * 3 = 58 bytes; *table changes only on success,
  // so a refusal keeps the old entries.
  void* grown = MemReAlloc(owner, *table, sizeof(int32_t) + sizeof(RatsCountEntry) * size_t(n + 1),
                           "DDM_DrcSigRatsCountGet");
  if (!grown) return nullptr;
  *table = grown;
  RatsCountEntry* added = RatsCountEntries(grown) + n;
  std::memset(added, 0, sizeof *added);
  added->level = level;
  added->kind = 1;
  added->lineNo = lineNo;
  ++TableCount(grown);
  if (count) ++*count;
  return added;
}

}  // namespace

void* DDM_DrcSigRatsCountGet(DDMContext* ctx, SelCondition* cond, plat::Hwnd owner, int32_t* count, void* table) {
  if (!table) {
    table = MemAlloc(owner, sizeof(int32_t), "DDM_DrcSigRatsCountGet");
    if (!table) return nullptr;
    TableCount(table) = 0;
  }
  if (!ctx || !cond) return table;
  while (SelectObj* list = DDM_GetNextNetGrpData(ctx, cond)) {
    // The list serves just as the sign that a group was found; the group itself is read from
    // currentPage.
    DDM_SelectObjFree(ctx, list);
    const auto* grp = static_cast<const NetGrpData*>(cond->currentPage);
    bool refused = false;
    ForEachLiveRats(ctx, grp, [&](const Rats& r) {
      if (refused) return;
      RatsCountEntry* e = EntryOf(&table, owner, count, static_cast<uint16_t>(r.level), r.lineNo);
      if (e) ++e->count;
      else refused = true;
    });
    if (refused) break;
  }
  return table;
}
