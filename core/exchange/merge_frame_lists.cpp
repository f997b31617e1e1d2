// The merge record's translation lists (heap blocks the editor frees) and the
// run's indexes over them. An index keeps the first entry of each old page,
// key or net, as a search from the front of the list would find it.
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/exchange/merge_frame_internal.h"

// Keeps the merge's translation lists as heap blocks, a 32-bit count followed by packed entries,
// and pairs them with lookup indexes in the run. The block is the lasting record and the index
// only speeds up the search, so the adding functions append to the list first and touch the index
// after that succeeds. MergeIndexLists rebuilds the indexes from lists that already exist. A null
// list counts as empty throughout.
int32_t MergeListCount(const void* list) {
  int32_t n = 0;
  if (list) std::memcpy(&n, list, sizeof n);
  return n;
}

// Grows the block by exactly one entry and may move it, so pointers into the list do not outlive
// an append. With two 36-byte entries present, the third asks for 4 + 3 * 36 = 112 bytes and lands
// 72 bytes into the entries.
bool MergeListAppend(const MergeRun& run, void*& list, const void* entry, size_t bytes) {
  const int32_t n = MergeListCount(list);
  const size_t size = sizeof(int32_t) + (static_cast<size_t>(n) + 1) * bytes;
  void* grown = list ? MemReAlloc(run.owner, list, size, run.caption) : MemAlloc(run.owner, size, run.caption);
  if (!grown) return false;
  // The caller's pointer is replaced only once the allocation has succeeded; on failure it is left
  // as it was.
  list = grown;
  std::memcpy(MergeListEntries(list) + static_cast<size_t>(n) * bytes, entry, bytes);
  const int32_t count = n + 1;
  std::memcpy(list, &count, sizeof count);
  return true;
}

namespace {

template <typename Entry>
const Entry* Entries(void* list) {
  return reinterpret_cast<const Entry*>(MergeListEntries(list));
}

// emplace ignores a key that is already there, which is what makes the first of several equal old
// pages win.
void IndexPagePairs(MergeRun& run, int slot) {
  void* list = MergeList(run.info, slot);
  for (int32_t i = 0, n = MergeListCount(list); i < n; ++i) {
    MergePagePair e;
    std::memcpy(&e, Entries<MergePagePair>(list) + i, sizeof e);
    run.pages[slot].emplace(uint32_t{e.oldPage}, uint32_t{e.newPage});
  }
}

// The entries are packed: their fields go in by value.
void IndexNet(MergeRun& run, const MergeNetEntry& e, int32_t index) {
  const int32_t net = e.oldNet;
  const uint32_t page = e.oldPage;
  // A net numbered below 1 can be found by its page only, the same split DDM_TPWMarge_FindNet
  // makes. The index stores the position, not a pointer, because the block moves as it grows.
  if (net >= 1) run.netsByNumber.emplace(net, index);
  run.netsByPage.emplace(page, index);
}

}  // namespace

// Adds to what the run's indexes already hold and clears nothing, so entries left from earlier
// would win over those of the lists.
void MergeIndexLists(MergeRun& run) {
  for (int slot : {kMergeShapes, kMergeShapeInfos, kMergeParts, kMergeSigTapers, kMergeFigTapers}) {
    IndexPagePairs(run, slot);
  }
  void* keys = MergeList(run.info, kMergeShapeKeys);
  for (int32_t i = 0, n = MergeListCount(keys); i < n; ++i) {
    MergeKeyPair e;
    std::memcpy(&e, Entries<MergeKeyPair>(keys) + i, sizeof e);
    run.shapeKeys.emplace(int32_t{e.oldKey}, int32_t{e.newKey});
  }
  void* nets = MergeList(run.info, kMergeNets);
  for (int32_t i = 0, n = MergeListCount(nets); i < n; ++i) {
    MergeNetEntry e;
    std::memcpy(&e, Entries<MergeNetEntry>(nets) + i, sizeof e);
    IndexNet(run, e, i);
  }
}

// A repeated old page still gets a second list entry, but lookups go on returning the first
// translation.
bool MergeAddPagePair(MergeRun& run, int slot, DAMPageNo oldPage, DAMPageNo newPage) {
  const MergePagePair e{oldPage, newPage};
  if (!MergeListAppend(run, MergeList(run.info, slot), &e, sizeof e)) return false;
  run.pages[slot].emplace(oldPage, newPage);
  return true;
}

// Page number (0, 0) means no translation; callers test for it with IsPagenoEmpty before fetching
// the page.
DAMPageNo DDM_TPWMarge_GetNewPageNo(const MergeRun& run, int slot, DAMPageNo oldPage) {
  const auto it = run.pages[slot].find(oldPage);
  return it == run.pages[slot].end() ? MakeDAMPageNo(0, 0) : it->second;
}

bool MergeAddShapeKey(MergeRun& run, int32_t oldKey, int32_t newKey) {
  const MergeKeyPair e{oldKey, newKey};
  if (!MergeListAppend(run, MergeList(run.info, kMergeShapeKeys), &e, sizeof e)) return false;
  run.shapeKeys.emplace(oldKey, newKey);
  return true;
}

int32_t DDM_TPWMarge_GetNewShapeKey(const MergeRun& run, int32_t oldKey) {
  const auto it = run.shapeKeys.find(oldKey);
  return it == run.shapeKeys.end() ? -1 : it->second;
}

// A positive number decides alone: when it is not listed the result is -1, with no second try by
// page. Pass 0 as the number to search by page, as the pin transfer does.
int32_t DDM_TPWMarge_FindNet(const MergeRun& run, int32_t oldNet, DAMPageNo oldPage) {
  if (oldNet >= 1) {
    const auto it = run.netsByNumber.find(oldNet);
    return it == run.netsByNumber.end() ? -1 : it->second;
  }
  const auto it = run.netsByPage.find(oldPage);
  return it == run.netsByPage.end() ? -1 : it->second;
}

// Accepts the -1 of a failed search and answers null. The pointer leads into the list block, so
// use it before the next net is added.
MergeNetEntry* MergeNetAt(const MergeRun& run, int32_t index) {
  void* list = MergeList(run.info, kMergeNets);
  if (index < 0 || index >= MergeListCount(list)) return nullptr;
  return reinterpret_cast<MergeNetEntry*>(MergeListEntries(list)) + index;
}

// The new number and page stay 0 until DDM_TPWMarge_NetGrp has created the net and fills them in
// through MergeNetAt.
bool MergeAddNet(MergeRun& run, int32_t oldNet, DAMPageNo oldPage) {
  const MergeNetEntry e{oldNet, oldPage, 0, 0};
  void*& list = MergeList(run.info, kMergeNets);
  // The count before the append is the position the new entry takes.
  const int32_t index = MergeListCount(list);
  if (!MergeListAppend(run, list, &e, sizeof e)) return false;
  IndexNet(run, e, index);
  return true;
}

// Row numbers start at 1024, so three stored rows answer to 1024 through 1026, and row 1026 lies
// at 4 + 2 * 552 = 1108 bytes. The stride must equal the entry size DDM_TPWMarge_ViaTbl appends.
const void* DDM_TPWMarge_GetGenViaRow(const void* rows, int32_t n) {
  const int32_t count = MergeListCount(rows);
  if (!rows || n < 1024 || n > count + 1023) return nullptr;
  return static_cast<const char*>(rows) + sizeof(int32_t) + static_cast<size_t>(n - 1024) * 552;
}

// This list has no index in the run; the entry is only appended.
bool DDM_TPWMarge_AddShapePageCount(MergeRun& run, int32_t oldKey, uint32_t pageCode, int16_t level, int32_t count,
                                    uint32_t offset) {
  const MergeShapePageEntry e{oldKey, static_cast<int32_t>(pageCode), level, count, offset};
  return MergeListAppend(run, MergeAsPartShapePages(run.info), &e, sizeof e);
}
