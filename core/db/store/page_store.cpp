// The page store: creation, loading, re-sizing and deletion of pages, the page
// directory that turns a page number into its page, the code chains and the
// key chains. It owns the slots 0-512 of the work-file header; what a page
// holds is the business of the kinds, tables and roots above it.
//
// NOTES ON THE DESIGN
//
// Page numbers. A number is MakeDAMPageNo(code, serial): bits 0-9 the DAM code,
// bits 10-31 the serial. Slot c (c < 256) keeps the last number issued for
// code c; serials only grow (loading raises the counter to at least the loaded
// serial) until the store is cleared. Codes 256 and above have no slot and are
// refused by every call, never used as a slot index.
//
// Directory. For code c, slot 256 + c names a top block; its entry (number
// bits 22-31) names a second-level block; that block's entry (bits 10-21) is
// {number, offset} of the page. A lookup is two indexed steps. Directory
// blocks are made on first use and never freed.
//
// Invariants:
// (1) A live page has exactly one directory entry, which names its block, and
//     the block's header carries the same number.
// (2) Only DAM_ReSizePage moves a page. Creating a page moves no other page;
//     deleting a page and clearing the store end pages. A data pointer is
//     therefore valid until its own page is re-sized or deleted, and the
//     page-move observers (design contexts) are told of both.
// (3) The code chain of c runs from the head (slot c) through the older links
//     and holds every live page of c once. The page made, loaded or re-sized
//     last is the head.
// (4) Key chain n links pages of one code with the same data code and key-n
//     value through page numbers, so a re-sized page keeps its place in its
//     key chains (its number does not change).
// (5) A deleted block leaves the directory and both chains, gets data code 0
//     and a number of code 0 from slot 512's counter, and heads the chain of
//     deleted blocks (slot 512). Its space comes back only when the store is
//     cleared or the design packed.
//
// Page life:
//
//     (none) --DAM_CreatePage / DAM_CreateKeyedPage / DAM_AllocPageIndirect--> live
//     live --DAM_ReSizePage--> live (same number, new block; the old block is deleted)
//     live --DAM_DeletePage--> deleted block
//     every page --DAM_Clear--> (none), serials start again
#include "core/db/store/page_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file_internal.h"
#include "platform/invariant.h"

namespace {

// Failure injection for tests (page_store_internal.h): per kind, the calls
// still to succeed, or -1 for off.
std::atomic<int32_t> g_failAfter[3] = {-1, -1, -1};

// True when this call of the kind is to be refused.
bool Refused(DamFailKind kind) {
  std::atomic<int32_t>& left = g_failAfter[kind];
  int32_t n = left.load(std::memory_order_relaxed);
  while (n > 0 && !left.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) {
  }
  return n == 0;
}

constexpr uint32_t kDirEntries = 4096;
constexpr uint32_t kDirBlockBytes = sizeof(WpsBlockHeader) + kDirEntries * sizeof(WpsSlot);
static_assert(kDirBlockBytes == 32784);

std::mutex g_observerMutex;
std::vector<DAMPageMoveObserver>& Observers() {
  static auto* v = new std::vector<DAMPageMoveObserver>;
  return *v;
}

std::atomic<uint64_t> g_moveEpoch{1};

void NotifyMoved(WPSHandle store, DAMPageNo no, void* oldData, void* newData) {
  g_moveEpoch.fetch_add(1, std::memory_order_acq_rel);
  std::vector<DAMPageMoveObserver> copy;
  {
    std::lock_guard<std::mutex> lock(g_observerMutex);
    copy = Observers();
  }
  for (auto* fn : copy) fn(store, no, oldData, newData);
}

bool HasSlot(uint32_t code) { return code < static_cast<uint32_t>(kDamCodesWithPages); }

DataPH* HeaderAt(WPSHandle store, uint32_t offset) {
  if (offset < kWpsHeaderBytes || offset > store->used - kDataPHBytes) return nullptr;
  return static_cast<DataPH*>(WPS_Ptr(store, offset));
}

WpsSlot* DirEntries(WPSHandle store, uint32_t blockOffset) {
  if (blockOffset < kWpsHeaderBytes || blockOffset > store->used - kDirBlockBytes) return nullptr;
  return reinterpret_cast<WpsSlot*>(static_cast<char*>(WPS_Ptr(store, blockOffset)) + sizeof(WpsBlockHeader));
}

// A new block of 'bytes' linked behind the newest block, or null (DAM error set).
// Without 'zero' only the block header is written.
WpsBlockHeader* AllocLinkedBlock(WPSHandle store, uint32_t bytes, bool zero = true) {
  if (Refused(kDamFailBlock)) {
    DAM_SetDamError(kDamErrFull);
    return nullptr;
  }
  WpsBlockHeader* prev = nullptr;
  WpsBlockHeader* b = WPS_AllocBlock(store, bytes, &prev, zero);
  if (!b) return nullptr;
  b->size = bytes;
  b->prevBlock = WPS_Offset(store, prev);
  b->nextBlock = 0;
  if (prev) prev->nextBlock = WPS_Offset(store, b);
  return b;
}

// The directory entry of 'no'; with 'create' the blocks on its way are made
// (null and DAM error set when the store is full).
WpsSlot* DirEntry(WPSHandle store, DAMPageNo no, bool create) {
  uint32_t code = no & kDamCodeMask;
  if (!HasSlot(code)) return nullptr;
  WpsSlot* dirSlot = WPS_GetSlot(store, kWpsDirectorySlot0 + static_cast<int>(code));
  auto newDirBlock = [&](WpsSlot* into) -> bool {
    WpsBlockHeader* b = AllocLinkedBlock(store, kDirBlockBytes);
    if (!b) return false;
    ++dirSlot->pageNo;
    b->pageNo = MakeDAMPageNo((code + 256) & kDamCodeMask, dirSlot->pageNo);
    into->pageNo = b->pageNo;
    into->offset = WPS_Offset(store, b);
    return true;
  };
  if (!dirSlot->offset && !(create && newDirBlock(dirSlot))) return nullptr;
  WpsSlot* top = DirEntries(store, dirSlot->offset);
  if (!top) return nullptr;
  WpsSlot* topEntry = &top[no >> 22];
  if (!topEntry->offset && !(create && newDirBlock(topEntry))) return nullptr;
  WpsSlot* second = DirEntries(store, topEntry->offset);
  return second ? &second[(no >> 10) & (kDirEntries - 1)] : nullptr;
}

// Lookups are recorded rarely (an index being read): the flag spares every
// other lookup the thread-local access.
std::atomic<int> g_recorders{0};
thread_local std::vector<DataPH*>* t_lookups = nullptr;

DataPH* Lookup(WPSHandle store, DAMPageNo no) {
  if (no == 0) return nullptr;
  WpsSlot* e = DirEntry(store, no, false);
  if (!e || e->pageNo != no) return nullptr;
  DataPH* p = HeaderAt(store, e->offset);
  return (p && p->pageNo == no) ? p : nullptr;
}

// A page looked up by a caller of the store, recorded when asked.
DataPH* Recorded(DataPH* p) {
  if (p && g_recorders.load(std::memory_order_relaxed) && t_lookups) t_lookups->push_back(p);
  return p;
}

// ---- Code chain ----

void MakeHead(WPSHandle store, DataPH* p) {
  WpsSlot* slot = WPS_GetSlot(store, static_cast<int>(p->pageNo & kDamCodeMask));
  DataPH* head = HeaderAt(store, slot->offset);
  p->newerPage = 0;
  p->olderPage = head ? head->pageNo : 0;
  if (head) head->newerPage = p->pageNo;
  slot->offset = WPS_Offset(store, p);
  TOLVA_INVARIANT(head != p, "(3) a page is made the head of its code chain twice");
}

void UnlinkCodeChain(WPSHandle store, DataPH* p) {
  DataPH* newer = Lookup(store, p->newerPage);
  DataPH* older = Lookup(store, p->olderPage);
  if (newer) newer->olderPage = p->olderPage;
  if (older) older->newerPage = p->newerPage;
  WpsSlot* slot = WPS_GetSlot(store, static_cast<int>(p->pageNo & kDamCodeMask));
  if (slot->offset == WPS_Offset(store, p)) slot->offset = older ? WPS_Offset(store, older) : 0;
  p->newerPage = p->olderPage = 0;
}

// ---- Key chains ----

// A process-side index of each store's key chains: (code, data code, key,
// value) -> a page of that chain, so a new page finds its chain without
// walking its code chain. It is a cache: a hit is checked against the page,
// and the index is dropped whenever pages come in by other ways (loading,
// rebuilding, clearing, a key set by value) and made again on first use.
struct KeyId {
  uint32_t code;
  uint32_t dataCode;
  int32_t key;
  int32_t value;
  bool operator==(const KeyId&) const = default;
};
struct KeyIdHash {
  size_t operator()(const KeyId& id) const {
    uint64_t a = (uint64_t{id.code} << 32) ^ id.dataCode;
    uint64_t b = (uint64_t{static_cast<uint32_t>(id.key)} << 32) ^ static_cast<uint32_t>(id.value);
    return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};
struct KeyIndex {
  bool built = false;
  std::unordered_map<KeyId, DAMPageNo, KeyIdHash> member;
};

std::mutex g_keyIndexMutex;
std::unordered_map<WPSHandle, KeyIndex>& KeyIndexes() {
  static auto* m = new std::unordered_map<WPSHandle, KeyIndex>;
  return *m;
}

void DropKeyIndex(WPSHandle store) {
  std::lock_guard<std::mutex> lock(g_keyIndexMutex);
  KeyIndexes().erase(store);
}

KeyId KeyIdOf(const DataPH* p, int k) {
  return {p->pageNo & kDamCodeMask, p->dataCode, k, p->key[k].value};
}

// The number of live pages of the store can be no more than this, so walks
// of chains stop after it even when links from a file form a cycle.
uint32_t PageBound(WPSHandle store) { return store->used / kDataPHBytes + 1; }

void UnlinkKey(WPSHandle store, DataPH* p, int k) {
  DataPH* newer = Lookup(store, p->key[k].newer);
  DataPH* older = Lookup(store, p->key[k].older);
  if (newer) newer->key[k].older = p->key[k].older;
  if (older) older->key[k].newer = p->key[k].newer;
  p->key[k].newer = p->key[k].older = 0;
}

// Appends p at the newest end of the key-k chain that 'member' belongs to.
void AppendToKeyChain(WPSHandle store, DataPH* p, int k, DataPH* member) {
  DataPH* newest = member;
  uint32_t steps = PageBound(store);
  for (DataPH* n; steps-- && (n = Lookup(store, newest->key[k].newer)) != nullptr && n != p;) newest = n;
  TOLVA_INVARIANT((newest->pageNo & kDamCodeMask) == (p->pageNo & kDamCodeMask) &&
                      newest->key[k].value == p->key[k].value,
                  "(4) a key chain links pages of one code and one key value");
  p->key[k].older = newest->pageNo;
  p->key[k].newer = 0;
  newest->key[k].newer = p->pageNo;
}

// Joins p to the chain of key k: the first page from 'from' towards the oldest
// with the same key value (and data code when matchCode) gives the chain.
void JoinKeyChain(WPSHandle store, DataPH* p, int k, DataPH* from, bool matchCode) {
  uint32_t steps = PageBound(store);
  for (DataPH* q = from; q && steps--; q = Lookup(store, q->olderPage)) {
    if (q == p) continue;
    if (q->key[k].value == p->key[k].value && (!matchCode || q->dataCode == p->dataCode)) {
      AppendToKeyChain(store, p, k, q);
      return;
    }
  }
}

// Fills the index from the code chains: the newest page of each chain value.
void BuildKeyIndex(WPSHandle store, KeyIndex& index) {
  index.member.clear();
  for (uint32_t code = 0; code < static_cast<uint32_t>(kDamCodesWithPages); ++code) {
    DataPH* head = HeaderAt(store, WPS_GetSlot(store, static_cast<int>(code))->offset);
    uint32_t steps = PageBound(store);
    for (DataPH* q = head; q && steps--; q = Lookup(store, q->olderPage)) {
      for (int k = 0; k < 4; ++k) index.member.try_emplace(KeyIdOf(q, k), q->pageNo);
    }
  }
  index.built = true;
}

// JoinKeyChain with matching data codes, through the index: p joins the chain
// of the pages of its code, data code and key value made before it.
void JoinKeyChainIndexed(WPSHandle store, DataPH* p, int k) {
  std::lock_guard<std::mutex> lock(g_keyIndexMutex);
  KeyIndex& index = KeyIndexes()[store];
  if (!index.built) BuildKeyIndex(store, index);
  KeyId id = KeyIdOf(p, k);
  auto it = index.member.find(id);
  DataPH* q = it == index.member.end() ? nullptr : Lookup(store, it->second);
  if (q && q != p && KeyIdOf(q, k) == id) {
    AppendToKeyChain(store, p, k, q);
  } else if (it != index.member.end()) {  // a stale entry: look the slow way
    JoinKeyChain(store, p, k, Lookup(store, p->olderPage), true);
  }
  index.member[id] = p->pageNo;
}

// A page made without keys is still found by the pages made after it with
// its data code and key values (all 0).
void IndexUnkeyed(WPSHandle store, const DataPH* p) {
  std::lock_guard<std::mutex> lock(g_keyIndexMutex);
  auto found = KeyIndexes().find(store);
  if (found == KeyIndexes().end() || !found->second.built) return;
  for (int k = 0; k < 4; ++k) found->second.member[KeyIdOf(p, k)] = p->pageNo;
}

// A page leaving its key chains: the index names another page of each chain.
void ForgetKeys(WPSHandle store, const DataPH* p) {
  std::lock_guard<std::mutex> lock(g_keyIndexMutex);
  auto found = KeyIndexes().find(store);
  if (found == KeyIndexes().end()) return;
  for (int k = 0; k < 4; ++k) {
    auto it = found->second.member.find(KeyIdOf(p, k));
    if (it == found->second.member.end() || it->second != p->pageNo) continue;
    DAMPageNo other = p->key[k].older ? p->key[k].older : p->key[k].newer;
    if (other) {
      it->second = other;
    } else {
      found->second.member.erase(it);
    }
  }
}

// The key links of a code chain's pages are copied side by side
// (DamLoadedPage) so that the checks below do not jump across the store for
// every partner.
using PageLinks = DamLoadedPage;

// The places of a code chain's pages by their numbers: a vector by serial
// where the serials are dense (any design this program wrote), else a hash
// map. A page met twice on a broken code chain has one place: its first.
class ChainPlaces {
 public:
  explicit ChainPlaces(std::span<const PageLinks> links) : links_(links) {
    uint32_t top = 0;
    for (const PageLinks& l : links) top = std::max(top, DAM_GetSerial(l.no));
    if (top <= 8 * links.size() + 4096) {
      dense_.assign(size_t(top) + 1, kNone);
      for (uint32_t i = links.size(); i-- > 0;) dense_[DAM_GetSerial(links[i].no)] = i;
    } else {
      for (uint32_t i = 0; i < links.size(); ++i) sparse_.emplace(links[i].no, i);
    }
  }
  // The place of the page of a number, or -1 when it is off the chain.
  int64_t PlaceOf(DAMPageNo no) const {
    const uint32_t i = no ? Index(no) : kNone;
    return i != kNone && links_[i].no == no ? int64_t{i} : int64_t{-1};
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t Index(DAMPageNo no) const {
    if (!dense_.empty()) {
      const uint32_t serial = DAM_GetSerial(no);
      return serial < dense_.size() ? dense_[serial] : kNone;
    }
    auto it = sparse_.find(no);
    return it == sparse_.end() ? kNone : it->second;
  }
  std::span<const PageLinks> links_;
  std::vector<uint32_t> dense_;
  std::unordered_map<DAMPageNo, uint32_t> sparse_;
};

// Keeps of the key-k links of a code's pages only those both ends confirm
// (each names the other, neither is the page itself, both live and of the
// code), then opens every chain that closes on itself, so that each chain is
// a straight line and every walk along it ends.
void RepairKeyChain(WPSHandle store, uint32_t code, int k, const ChainPlaces& at, std::span<PageLinks> links) {
  const size_t count = links.size();
  auto setOlder = [&](size_t i, DAMPageNo v) { links[i].older[k] = links[i].page->key[k].older = v; };
  auto setNewer = [&](size_t i, DAMPageNo v) { links[i].newer[k] = links[i].page->key[k].newer = v; };
  // Whether page i's link 'no' is returned by the page it names.
  auto mutual = [&](size_t i, DAMPageNo no, bool older) {
    if (no == links[i].no || no == 0) return false;
    const int64_t j = at.PlaceOf(no);
    if (j >= 0) {
      if ((links[j].no & kDamCodeMask) != code) return false;
      return (older ? links[j].newer[k] : links[j].older[k]) == links[i].no;
    }
    const DataPH* q = Lookup(store, no);  // a page off the code chain
    if (!q || (q->pageNo & kDamCodeMask) != code) return false;
    return (older ? q->key[k].newer : q->key[k].older) == links[i].no;
  };
  std::vector<std::pair<bool, bool>> keep(count);
  for (size_t i = 0; i < count; ++i)
    keep[i] = {mutual(i, links[i].older[k], true), mutual(i, links[i].newer[k], false)};
  for (size_t i = 0; i < count; ++i) {
    if (!keep[i].first) setOlder(i, 0);
    if (!keep[i].second) setNewer(i, 0);
  }
  // What is left pairs up, so each page lies on a line or a ring; walk the
  // lines from their newest end, then cut each ring that remains. Pages of
  // the code chain are marked by place; a link may lead off it.
  std::vector<char> seenHere(count, 0);
  std::unordered_set<DAMPageNo> seenElsewhere;
  auto walk = [&](DAMPageNo no) {
    while (no) {
      const int64_t j = at.PlaceOf(no);
      if (j >= 0) {
        if (seenHere[j]) return;
        seenHere[j] = 1;
        no = links[j].older[k];
        continue;
      }
      const DataPH* q = Lookup(store, no);
      if (!q || !seenElsewhere.insert(no).second) return;
      no = q->key[k].older;
    }
  };
  for (size_t i = 0; i < count; ++i)
    if (links[i].newer[k] == 0 && at.PlaceOf(links[i].no) == int64_t(i)) walk(links[i].no);
  for (size_t i = 0; i < count; ++i) {
    const size_t first = size_t(at.PlaceOf(links[i].no));
    if (seenHere[first]) continue;
    const DAMPageNo newer = links[first].newer[k];
    if (const int64_t j = at.PlaceOf(newer); j >= 0) {
      setOlder(size_t(j), 0);
    } else if (DataPH* n = Lookup(store, newer)) {
      n->key[k].older = 0;
    }
    setNewer(first, 0);
    walk(links[first].no);
  }
}

void NoteLinks(std::vector<PageLinks>* links, DataPH* page) {
  PageLinks& l = links->emplace_back();
  l.page = page;
  l.no = page->pageNo;
  for (int k = 0; k < 4; ++k) l.older[k] = page->key[k].older, l.newer[k] = page->key[k].newer;
}

// Repairs the four key chains of a code whose live pages are 'links', in
// code-chain order (newest first).
void RepairCodeKeyChains(WPSHandle store, uint32_t code, std::span<PageLinks> links) {
  const ChainPlaces at(links);
  for (int k = 0; k < 4; ++k) RepairKeyChain(store, code, k, at, links);
}

// Links the key chains of 'pages' (oldest first): each chain holds the pages
// of one data code and key value in that order.
void LinkKeyChains(const std::vector<DataPH*>& pages) {
  for (int k = 0; k < 4; ++k) {
    std::unordered_map<uint64_t, DataPH*> newestSoFar;  // (data code, value) -> page
    for (DataPH* p : pages) {
      uint64_t key = (uint64_t{p->dataCode} << 32) | static_cast<uint32_t>(p->key[k].value);
      auto it = newestSoFar.find(key);
      DataPH* older = it == newestSoFar.end() ? nullptr : it->second;
      p->key[k].older = older ? older->pageNo : 0;
      p->key[k].newer = 0;
      if (older) older->key[k].newer = p->pageNo;
      newestSoFar[key] = p;
    }
  }
}

// Retires a block that no longer holds a live page (invariant 5).
void RetireBlock(WPSHandle store, DataPH* p) {
  WpsSlot* del = WPS_GetSlot(store, kWpsDeletedSlot);
  DataPH* oldHead = HeaderAt(store, del->offset);
  del->pageNo = MakeDAMPageNo(0, DAM_GetSerial(del->pageNo) + 1);
  p->pageNo = del->pageNo;
  p->dataCode = 0;
  p->newerPage = 0;
  p->olderPage = oldHead ? oldHead->pageNo : 0;
  for (auto& key : p->key) key.newer = key.older = 0;
  del->offset = WPS_Offset(store, p);
  TOLVA_INVARIANT(DAM_GetDamCode(p->pageNo) == 0, "(5) a deleted block carries a number of code 0");
}

bool ValidSize(uint32_t dataSize) { return dataSize <= 0x7FFFFFFFu - kDataPHBytes; }

// Allocates a page block for 'no' and enters it in the directory. Null with
// the DAM message when the store is full, null without one when the number
// is taken. Without 'zero' the caller writes header bytes 16-111 and the data.
DataPH* NewPageBlock(DAMHandle* h, DAMPageNo no, uint32_t dataSize, bool zero = true) {
  WPSHandle store = h->store;
  if (!ValidSize(dataSize)) {
    DAM_SetDamError(kDamErrFull);
    DAM_ErrorMessage(h, kDamErrFull, "DAM:AllocPage");
    return nullptr;
  }
  WpsSlot* entry = DirEntry(store, no, true);
  if (!entry) {
    DAM_ErrorMessage(h, DAM_GetDamError(), "DAM:AllocPage");
    return nullptr;
  }
  if (entry->offset) return nullptr;
  auto* p = reinterpret_cast<DataPH*>(AllocLinkedBlock(store, dataSize + kDataPHBytes, zero));
  if (!p) {
    DAM_ErrorMessage(h, DAM_GetDamError(), "DAM:AllocPage");
    return nullptr;
  }
  p->pageNo = no;
  entry->pageNo = no;
  entry->offset = WPS_Offset(store, p);
  TOLVA_INVARIANT(Lookup(store, no) == p, "(1) a new page has its directory entry");
  return p;
}

DataPH* Header(void* data) { return static_cast<DataPH*>(DAM_GetPageHeader(data)); }

}  // namespace

// ---- Page numbers ----

DAMPageNo MakeDAMPageNo(uint32_t damCode, uint32_t serial) {
  return ((serial & kDamMaxSerial) << kDamCodeBits) | (damCode & kDamCodeMask);
}
uint32_t DAM_GetDamCode(DAMPageNo no) { return no & kDamCodeMask; }
uint32_t DAM_GetSerial(DAMPageNo no) { return no >> kDamCodeBits; }
int IsPagenoEmpty(DAMPageNo no) { return no == 0 ? 1 : 0; }
int IsEqualPageNo(DAMPageNo a, DAMPageNo b) { return a == b ? 1 : 0; }

// ---- Observers ----

void DAM_AddPageMoveObserver(DAMPageMoveObserver observer) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  Observers().push_back(observer);
}

void DAM_RemovePageMoveObserver(DAMPageMoveObserver observer) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  auto& v = Observers();
  v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

DataPH* DAM_LookupPage(WPSHandle store, DAMPageNo no) { return store ? Recorded(Lookup(store, no)) : nullptr; }
void DAM_RecordLookups(std::vector<DataPH*>* into) {
  if (!t_lookups != !into) g_recorders += into ? 1 : -1;
  t_lookups = into;
}

void DAM_CountLoadRoom(DamLoadRoom* room, DAMPageNo no, uint32_t dataSize) {
  auto block = [](uint64_t bytes) { return (bytes + 7) & ~uint64_t{7}; };
  room->bytes += block(uint64_t{dataSize} + kDataPHBytes);
  uint32_t code = no & kDamCodeMask;
  if (!HasSlot(code)) return;
  constexpr size_t kPerCode = 1025;  // 1024 second-level blocks, then the top block
  if (room->dirBlocks.empty()) room->dirBlocks.assign(kPerCode * kDamCodesWithPages, false);
  for (size_t at : {code * kPerCode + 1024, code * kPerCode + (no >> 22)}) {
    if (room->dirBlocks[at]) continue;
    room->dirBlocks[at] = true;
    room->bytes += block(kDirBlockBytes);
  }
}

// ---- Pages ----

uint32_t DAM_PeekNextSerial(DAMHandle* h, uint32_t damCode) {
  if (!h || !HasSlot(damCode)) return 0;
  return DAM_GetSerial(WPS_GetSlot(h->store, static_cast<int>(damCode))->pageNo) + 1;
}

void* DAM_CreateKeyedPage(DAMHandle* h, uint32_t damCode, uint32_t pageCode, uint32_t dataSize,
                          const int32_t keys[4]) {
  if (!h) return nullptr;
  if (!HasSlot(damCode)) {
    DAM_SetDamError(kDamErrPageCode);
    return nullptr;
  }
  WPSHandle store = h->store;
  uint32_t serial = DAM_PeekNextSerial(h, damCode);
  if (serial > kDamMaxSerial || Refused(kDamFailCreate)) {  // numbers used up until the store is cleared
    DAM_SetDamError(kDamErrFull);
    DAM_ErrorMessage(h, kDamErrFull, "DAM:AllocPage");
    return nullptr;
  }
  DAMPageNo no = MakeDAMPageNo(damCode, serial);
  DataPH* p = NewPageBlock(h, no, dataSize);
  if (!p) return nullptr;
  WPS_GetSlot(store, static_cast<int>(damCode))->pageNo = no;
  p->dataCode = pageCode;
  MakeHead(store, p);
  if (keys) {
    for (int k = 0; k < 4; ++k) {
      p->key[k].value = keys[k];
      JoinKeyChainIndexed(store, p, k);
    }
  } else {
    IndexUnkeyed(store, p);
  }
  return DAM_GetPageData(p);
}

void* DAM_CreatePage(DAMHandle* h, uint32_t damCode, uint32_t pageCode, uint32_t dataSize) {
  return DAM_CreateKeyedPage(h, damCode, pageCode, dataSize, nullptr);
}

void* DAM_AllocPageIndirect(DAMHandle* h, const DataPH* image, const void* data, uint32_t dataSize) {
  if (!h || !image) return nullptr;
  DAMPageNo no = image->pageNo;
  uint32_t code = no & kDamCodeMask;
  if (no == 0 || !HasSlot(code) || DAM_GetSerial(no) == 0) {
    DAM_SetDamError(kDamErrPageCode);
    return nullptr;
  }
  if (Refused(kDamFailCreate)) {
    DAM_SetDamError(kDamErrFull);
    DAM_ErrorMessage(h, kDamErrFull, "DAM:AllocPage");
    return nullptr;
  }
  WPSHandle store = h->store;
  // With the data given every byte of the block is written below, so the
  // block is not zeroed first (loading a design writes each byte once).
  DataPH* p = NewPageBlock(h, no, dataSize, data == nullptr);
  if (!p) return nullptr;
  std::memcpy(reinterpret_cast<char*>(p) + 16, reinterpret_cast<const char*>(image) + 16, kDataPHBytes - 16);
  if (data) std::memcpy(DAM_GetPageData(p), data, dataSize);
  DAM_ClaimPageNo(h, no);
  MakeHead(store, p);
  DropKeyIndex(store);  // its key links come from the image
  return DAM_GetPageData(p);
}

int DAM_ClaimPageNo(DAMHandle* h, DAMPageNo no) {
  uint32_t code = no & kDamCodeMask;
  if (!h || !HasSlot(code)) return 0;
  WpsSlot* slot = WPS_GetSlot(h->store, static_cast<int>(code));
  if (DAM_GetSerial(slot->pageNo) < DAM_GetSerial(no)) slot->pageNo = no;
  return 1;
}

void* DAM_ReSizePage(DAMHandle* h, void* data, uint32_t newDataSize, void** oldCopy) {
  if (oldCopy) *oldCopy = nullptr;
  if (!h || !data) return nullptr;
  WPSHandle store = h->store;
  DataPH* old = Header(data);
  TOLVA_INVARIANT(Lookup(store, old->pageNo) == old, "(2) only a live page is re-sized (a stale data pointer?)");
  uint32_t oldDataSize = old->pageSize - kDataPHBytes;
  void* copy = nullptr;
  if (oldCopy) {
    copy = MemAlloc(nullptr, oldDataSize, nullptr);
    if (!copy) return nullptr;
    std::memcpy(copy, data, oldDataSize);
  }
  WpsSlot* entry = DirEntry(store, old->pageNo, false);
  DataPH* p = ValidSize(newDataSize) && !Refused(kDamFailResize)
                  ? reinterpret_cast<DataPH*>(AllocLinkedBlock(store, newDataSize + kDataPHBytes))
                  : (DAM_SetDamError(kDamErrFull), nullptr);
  if (!p || !entry) {
    MemFree(nullptr, copy, nullptr);
    if (!p) DAM_ErrorMessage(h, DAM_GetDamError(), "DAM:AllocPage");
    return nullptr;
  }
  DAMPageNo no = old->pageNo;
  p->pageNo = no;
  std::memcpy(reinterpret_cast<char*>(p) + 16, reinterpret_cast<char*>(old) + 16, kDataPHBytes - 16);
  std::memcpy(DAM_GetPageData(p), data, std::min(oldDataSize, newDataSize));
  // The key links name page numbers, so the new block keeps the old one's
  // place in every key chain; only the code chain and the directory change.
  UnlinkCodeChain(store, old);
  entry->offset = WPS_Offset(store, p);
  RetireBlock(store, old);
  MakeHead(store, p);
  if (oldCopy) *oldCopy = copy;
  NotifyMoved(store, no, data, DAM_GetPageData(p));
  return DAM_GetPageData(p);
}

int DAM_DeletePage(DAMHandle* h, DAMPageNo no) {
  if (!h) return 0;
  WPSHandle store = h->store;
  DataPH* p = Lookup(store, no);
  if (!p) {
    DAM_SetDamError(kDamErrNoPage);
    return 0;
  }
  ForgetKeys(store, p);
  for (int k = 0; k < 4; ++k) UnlinkKey(store, p, k);
  UnlinkCodeChain(store, p);
  WpsSlot* entry = DirEntry(store, no, false);
  entry->pageNo = entry->offset = 0;
  RetireBlock(store, p);
  TOLVA_INVARIANT(Lookup(store, no) == nullptr, "(5) a deleted page leaves the directory");
  NotifyMoved(store, no, DAM_GetPageData(p), nullptr);
  return 1;
}

DataPH* dAM_GetPage(DAMHandle* h, DAMPageNo no) {
  DataPH* p = h ? Recorded(Lookup(h->store, no)) : nullptr;
  if (!p) DAM_SetDamError(kDamErrNoPage);
  return p;
}

void* DAM_GetPage(DAMHandle* h, DAMPageNo no) { return DAM_GetPageData(dAM_GetPage(h, no)); }

void* DAM_OpenPage(DAMHandle* h, uint32_t damCode, uint32_t pageCode) {
  if (!h || !HasSlot(damCode)) return nullptr;
  WPSHandle store = h->store;
  WpsSlot* top = DirEntries(store, WPS_GetSlot(store, kWpsDirectorySlot0 + static_cast<int>(damCode))->offset);
  if (!top) return nullptr;
  for (uint32_t i = 0; i < 1024; ++i) {
    WpsSlot* second = DirEntries(store, top[i].offset);
    if (!second) continue;
    for (uint32_t j = 0; j < kDirEntries; ++j) {
      if (!second[j].offset) continue;
      DataPH* p = HeaderAt(store, second[j].offset);
      if (p && p->dataCode == pageCode) return DAM_GetPageData(p);
    }
  }
  return nullptr;
}

DAMPageNo DAM_GetPageNo(DAMHandle*, const void* data) { return data ? Header(const_cast<void*>(data))->pageNo : 0; }
DAMPageNo DAM_GetHeaderPageNo(DAMHandle*, const DataPH* header) { return header ? header->pageNo : 0; }

DataPH* DAM_GetPageHeader(const void* data) {
  return data ? reinterpret_cast<DataPH*>(static_cast<char*>(const_cast<void*>(data)) - kDataPHBytes) : nullptr;
}
void* DAM_GetPageData(const DataPH* header) {
  return header ? reinterpret_cast<char*>(const_cast<DataPH*>(header)) + kDataPHBytes : nullptr;
}
uint32_t DAM_GetPageCode(const void* data) { return data ? Header(const_cast<void*>(data))->dataCode : 0; }
uint32_t dAM_GetPageCode(const DataPH* header) { return header ? header->dataCode : 0; }
uint32_t DAM_GetPageSize(DAMHandle*, const void* data) {
  return data ? Header(const_cast<void*>(data))->pageSize : 0;
}

int DAM_SetPageKey(DAMHandle* h, void* data, int n, int32_t value) {
  if (n < 1 || n > 4) return 0;
  if (!h || !data) return 0;
  int k = n - 1;
  DataPH* p = Header(data);
  if (p->key[k].value == value) return 1;
  WPSHandle store = h->store;
  DropKeyIndex(store);  // the page may join a chain of another data code
  UnlinkKey(store, p, k);
  p->key[k].value = value;
  WpsSlot* slot = WPS_GetSlot(store, static_cast<int>(p->pageNo & kDamCodeMask));
  JoinKeyChain(store, p, k, HeaderAt(store, slot->offset), false);
  return 1;
}

int DAM_RebuildChains(DAMHandle* h) {
  if (!h) return 0;
  WPSHandle store = h->store;
  for (uint32_t code : {4u, 5u, 6u}) {
    WpsSlot* slot = WPS_GetSlot(store, static_cast<int>(code));
    slot->offset = 0;
    std::vector<DataPH*> pages;  // allocation order, oldest first
    for (uint32_t off = store->used > kWpsHeaderBytes ? kWpsHeaderBytes : 0; off;) {
      DataPH* b = HeaderAt(store, off);
      if (!b) break;
      if ((b->pageNo & kDamCodeMask) == code && Lookup(store, b->pageNo) == b) pages.push_back(b);
      if (b->nextBlock <= off) break;
      off = b->nextBlock;
    }
    DataPH* prev = nullptr;
    for (DataPH* p : pages) {
      p->olderPage = prev ? prev->pageNo : 0;
      p->newerPage = 0;
      if (prev) prev->newerPage = p->pageNo;
      prev = p;
    }
    slot->offset = WPS_Offset(store, prev);
    LinkKeyChains(pages);
  }
  DropKeyIndex(store);
  return 1;
}

int DAM_RepairKeyChains(DAMHandle* h) {
  if (!h) return 0;
  WPSHandle store = h->store;
  std::vector<PageLinks> links;
  for (uint32_t code = 0; code < static_cast<uint32_t>(kDamCodesWithPages); ++code) {
    links.clear();
    uint32_t steps = PageBound(store);
    for (DataPH* p = DAM_GetChainHead(store, code); p && steps--; p = Lookup(store, p->olderPage)) NoteLinks(&links, p);
    RepairCodeKeyChains(store, code, links);
  }
  DropKeyIndex(store);
  return 1;
}

void DAM_NoteLoaded(DamLoadedPages* made, DataPH* page) {
  const uint32_t code = page->pageNo & kDamCodeMask;
  if (HasSlot(code)) NoteLinks(&made->byCode[code], page);
}

int DAM_RepairLoadedKeyChains(DAMHandle* h, DamLoadedPages* made) {
  if (!h || !made) return 0;
  WPSHandle store = h->store;
  // Each code's chain is its made pages, newest first.
  for (uint32_t code = 0; code < static_cast<uint32_t>(kDamCodesWithPages); ++code) {
    std::vector<PageLinks>& links = made->byCode[code];
    std::reverse(links.begin(), links.end());
    RepairCodeKeyChains(store, code, links);
  }
  DropKeyIndex(store);
  return 1;
}

uint32_t DAM_PageBound(WPSHandle store) { return store ? PageBound(store) : 0; }

void DAM_TestFailAfter(DamFailKind kind, int32_t after) { g_failAfter[kind].store(after < 0 ? -1 : after); }

// ---- Handles ----

namespace {
std::atomic<WPSHandle> g_store{nullptr};
std::atomic<plat::Hwnd> g_owner{nullptr};
}  // namespace

DAMHandle* DAM_Open(WPSHandle store, plat::Hwnd owner) {
  if (!store) return nullptr;
  auto* h = static_cast<DAMHandle*>(MemAlloc(nullptr, sizeof(DAMHandle), "DAM_Open"));
  if (!h) return nullptr;
  h->store = store;
  h->owner = owner;
  h->slotGroup = 1;
  g_owner = owner;
  return h;
}

uint64_t DAM_MoveEpoch() { return g_moveEpoch.load(std::memory_order_acquire); }

int DAM_Close(DAMHandle* h) {
  MemFree(nullptr, h, "DAM_Close");
  return 1;
}

plat::Hwnd DAM_GetOwnerWindow() { return g_owner; }

int DAM_Clear(DAMHandle* h) {
  if (!h) return 0;
  WPS_Clear(h->store);
  DropKeyIndex(h->store);
  NotifyMoved(h->store, 0, nullptr, nullptr);
  return 1;
}

void DAM_NotifyStoreGone(WPSHandle store) {
  DropKeyIndex(store);
  NotifyMoved(store, 0, nullptr, nullptr);
}

void DAM_SetStoreHandle(WPSHandle store, intptr_t, intptr_t, void*) { g_store = store; }
WPSHandle DAM_GetStoreHandle() { return g_store; }

DataPH* DAM_GetChainHead(WPSHandle store, uint32_t damCode) {
  if (!store || !HasSlot(damCode)) return nullptr;
  return HeaderAt(store, WPS_GetSlot(store, static_cast<int>(damCode))->offset);
}
