/*
 * Keeps a name-sorted list of nets in a single heap block, a count with the entries behind it.
 * Building the list and adding to it both end in the sort, which also drops empty names from the
 * front. Sorting and deleting share one comparison, so names it finds equal are the same net to
 * both. Adding may move or free the block, so the caller must go on with the returned pointer.
 */
#include "core/nets/netlist_edit_names.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/base/heap/heap.h"
#include "core/nets/comb_sort_internal.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats_store_internal.h"
#include "platform/os_file.h"
#include "platform/sjis.h"

namespace {

std::string CutTrailingBlanks(const char* s) {
  std::string out(s ? s : "");
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

size_t ListBytes(int32_t count) { return sizeof(NetObj) + sizeof(NetObjEntry) * size_t(count < 0 ? 0 : count); }

void SetName(NetObjEntry& e, const char* name) {
  // The whole field is cleared first, so no bytes of a longer old name stay behind the terminator.
  std::memset(e.netName, 0, sizeof e.netName);
  NetNameCopy(e.netName, sizeof e.netName, name);
}

}  // namespace

int DDM_EdtNetList_StrCmp(const char* a, const char* b) {
  // The blanks go before the 30-byte limit applies: "NET1  " equals "net1", and names that differ
  // only after byte 30 are equal too. A null name counts as empty.
  const std::string x = CutTrailingBlanks(a), y = CutTrailingBlanks(b);
  return plat::SjisCompareNoCaseN(x.c_str(), y.c_str(), kEdtNetNameCompareBytes);
}

NetObj* DDM_EdtNetList_NetObj_Create(DDMContext* ctx) {
  if (!ctx) return nullptr;
  const int32_t nets = NetListCount(ctx);
  auto* list = static_cast<NetObj*>(MemAlloc(nullptr, ListBytes(nets), "DDM_EdtNetList_NetObj_Create"));
  if (!list) return nullptr;
  for (int32_t i = 0; i < nets; ++i) {
    const NetGrpData* grp = NetListGroup(ctx, i);
    if (!grp) continue;
    NetObjEntry& e = NetObjEntries(list)[list->count++];
    e.netGrp = DAM_GetPageNo(ctx->dam, grp);
    e.fileOffset = -1;
    NetNameCopy(e.netName, sizeof e.netName, NetGrpNameText(grp->netName).c_str());
  }
  if (list->count == 0) {
    MemFree(nullptr, list, "DDM_EdtNetList_NetObj_Create");
    return nullptr;
  }
  return DDM_EdtNetList_NetObj_Sort(list);
}

int DDM_EdtNetList_NetObj_SortSub(NetObj* list, int32_t i, int32_t j) {
  return DDM_EdtNetList_StrCmp(NetObjEntries(list)[i].netName, NetObjEntries(list)[j].netName);
}

void DDM_EdtNetList_NetObj_Sort2(NetObj* list) {
  if (!list) return;
  EdtCombSort(
      list->count, [&](int32_t i, int32_t j) { return DDM_EdtNetList_NetObj_SortSub(list, i, j) > 0; },
      [&](int32_t i, int32_t j) { std::swap(NetObjEntries(list)[i], NetObjEntries(list)[j]); });
}

NetObj* DDM_EdtNetList_NetObj_Sort(NetObj* list) {
  if (!list || list->count <= 0) return nullptr;
  DDM_EdtNetList_NetObj_Sort2(list);
  // Empty names sort first: drop them from the front.
  int32_t drop = 0;
  while (drop < list->count && DDM_EdtNetList_StrCmp(NetObjEntries(list)[drop].netName, "") == 0) ++drop;
  if (drop > 0) {
    // With 5 entries and 2 empty names the last 3 move to the front; the ranges can overlap, hence
    // memmove.
    std::memmove(NetObjEntries(list), NetObjEntries(list) + drop, sizeof(NetObjEntry) * size_t(list->count - drop));
    list->count -= drop;
  }
  return list;
}

// The name is not looked up first, so adding it twice gives two entries; an empty name is dropped
// again by the sort.
NetObj* DDM_EdtNetList_NetObj_Add(NetObj* list, const char* name, int fd) {
  const int32_t count = list ? list->count : 0;
  auto* grown = static_cast<NetObj*>(list ? MemReAlloc(nullptr, list, ListBytes(count + 1), "DDM_EdtNetList_NetObj_Add")
                                          : MemAlloc(nullptr, ListBytes(1), "DDM_EdtNetList_NetObj_Add"));
  if (!grown) {
    MemFree(nullptr, list, "DDM_EdtNetList_NetObj_Add");
    return nullptr;
  }
  NetObjEntry& e = NetObjEntries(grown)[grown->count++];
  e.netGrp = 0;
  const long long length = plat::os::FileSize(fd);
  e.fileOffset = length < 0 ? -1 : int32_t(length);
  SetName(e, name);
  return DDM_EdtNetList_NetObj_Sort(grown);
}

int DDM_EdtNetList_NetObj_Delete(NetObj* list, const char* name) {
  if (!list) return 0;
  // The blanked entries leave at once: lowering the count while they stayed
  // in place would cut the last entries off the list.
  int32_t kept = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    NetObjEntry& e = NetObjEntries(list)[i];
    if (DDM_EdtNetList_StrCmp(e.netName, name) == 0) continue;
    // kept never passes i, so an entry is overwritten only after it was read.
    NetObjEntries(list)[kept++] = e;
  }
  // The block keeps its size; the places beyond the new count are blanked so that no old page
  // number or offset stays in them.
  for (int32_t i = kept; i < list->count; ++i) {
    NetObjEntry& e = NetObjEntries(list)[i];
    SetName(e, "");
    e.netGrp = 0;
    e.fileOffset = -1;
  }
  list->count = kept;
  return 1;
}
