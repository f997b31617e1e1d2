/*
 * Reads the net groups of the root's net list and hands them out as pointers, page numbers,
 * selection lists or a plain array. The lookups by number rest on DDM_GetNetGrpData, so an unknown
 * net or a null context becomes a null there, which each getter turns into its own default. The
 * two selection calls share Admits and AddGroupEntry: one gathers the matches at once, the other
 * returns one match per call and keeps its place in the condition's cursor.
 */
#include "core/nets/net_group_query.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

// The net-number filter of a condition: below 1 takes every net.
bool Admits(const SelCondition* cond, const NetGrpData* grp) {
  return !cond || cond->number < 1 || grp->netNo == cond->number;
}

// Appends the net group at list position i as {0, page, 0} to group 0.
SelectObj* AddGroupEntry(DDMContext* ctx, SelectObj* list, int32_t i) {
  const DAMPageNo no = DDM_PCBInf_GetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, i);
  // Room is made before the slot is written. A null list is accepted, which is how
  // DDM_GetNetGroups gets its list at the first match.
  SelectObj* grown = DDM_SelectObj_GrowGrp(ctx, list, 0);
  if (!grown) return nullptr;
  SelectGrp* grp = grown->grp[0];
  grp->data[grp->count] = SelectGrpData{};
  grp->data[grp->count].pageNo = no;
  ++grp->count;
  return grown;
}

}  // namespace

NetGrpData* DDM_GetNetGrpData(DDMContext* ctx, int32_t netNo) { return ctx ? NetGrpFind(ctx, netNo) : nullptr; }

DAMPageNo DDM_GetNetGrpPageNo(DDMContext* ctx, int32_t netNo) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, netNo);
  return grp ? DAM_GetPageNo(ctx->dam, grp) : MakeDAMPageNo(0, 0);
}

int DDM_IsNetGrpDataExist(DDMContext* ctx, int32_t netNo) { return DDM_GetNetGrpData(ctx, netNo) ? 1 : 0; }

SelectObj* DDM_GetNetGroups(DDMContext* ctx, const SelCondition* cond) {
  if (!ctx) return nullptr;
  SelectObj* list = nullptr;
  for (int32_t i = 0, n = NetListCount(ctx); i < n; ++i) {
    const NetGrpData* grp = NetListGroup(ctx, i);
    if (!grp || !Admits(cond, grp)) continue;
    SelectObj* grown = AddGroupEntry(ctx, list, i);
    if (!grown) break;  // the heap refused: what was gathered so far
    list = grown;
  }
  return list;
}

SelectObj* DDM_GetNextNetGrpData(DDMContext* ctx, SelCondition* cond) {
  if (!ctx || !cond) return nullptr;
  const int32_t n = NetListCount(ctx);
  for (int32_t i = cond->cursor[0] < 0 ? 0 : cond->cursor[0]; i < n; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    if (!grp || !Admits(cond, grp)) continue;
    SelectObj* list = DDM_SelectObjCreate(ctx);
    if (!list || !AddGroupEntry(ctx, list, i)) {
      DDM_SelectObjFree(ctx, list);
      return nullptr;
    }
    // The condition moves on only once the list exists, so after a heap refusal the next call
    // finds the same group again. A null result with cursor word 0 at the list's count therefore
    // means the real end. A match at position 4 leaves 5 there.
    cond->currentPage = grp;
    cond->cursor[0] = i + 1;
    for (int w = 1; w < 6; ++w) cond->cursor[w] = 0;
    return list;
  }
  cond->cursor[0] = n;
  return nullptr;
}

NetGrpPhysEntry* DDM_GetNetGrpDataPhys(DDMContext* ctx, NetGrpPhysEntry* array, int32_t* count) {
  if (count) *count = 0;
  // Without a context the block is handed back as it came and still belongs to the caller.
  if (!ctx) return array;
  // The array always holds one entry more than it lists.
  auto grow = [&](int32_t n) {
    // A refusal frees the old block, so the caller must drop the pointer it passed in. Three nets
    // end with four entries, 152 bytes.
    void* grown = MemReAlloc(ctx->owner, array, sizeof(NetGrpPhysEntry) * size_t(n + 1), "DDM_GetNetGrpDataPhys");
    if (!grown) MemFree(ctx->owner, array, nullptr);
    array = static_cast<NetGrpPhysEntry*>(grown);
    return array != nullptr;
  };
  int32_t n = 0;
  if (!grow(n)) return nullptr;
  for (int32_t i = 0, nets = NetListCount(ctx); i < nets; ++i) {
    const NetGrpData* grp = NetListGroup(ctx, i);
    if (!grp) continue;
    array[n] = NetGrpPhysEntry{};
    array[n].netNo = grp->netNo;
    // Copies 32 bytes into a zeroed field of 34, so even a full name ends in a zero byte.
    std::memcpy(array[n].netName, grp->netName, sizeof grp->netName);
    if (!grow(++n)) return nullptr;
  }
  if (count) *count = n;
  return array;
}

const char* DDM_GetNetName_lgnet(DDMContext* ctx, int32_t netNo, int32_t* routeLineNo) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, netNo);
  if (!grp) return nullptr;
  if (routeLineNo) *routeLineNo = grp->routeLineNo;
  return grp->netName;
}

uint16_t DDM_GetNetColor_lgnet(DDMContext* ctx, int32_t netNo) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, netNo);
  return grp ? grp->colour : 0;
}

int DDM_GetNetLock_lgnet(DDMContext* ctx, int32_t netNo) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, netNo);
  return grp && (grp->status & kNetGrpLocked) ? 1 : 0;
}
