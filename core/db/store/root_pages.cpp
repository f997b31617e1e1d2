// The root pages (the design root, the shape-library root and the roots of
// DAM codes 12 and 13) and the growth of their page-number lists.
//
// NOTES ON THE DESIGN
//
// (1) A root is a management head, then one {capacity, count} pair per list,
//     then the lists one after the other. A full list is doubled by re-sizing
//     the root under the database lock: the head stays, the entries in use of
//     every list move to their new places, and the page keeps its number.
// (2) Roots come from design files, so their capacities and counts are checked
//     against the page before an entry is read or written: a root whose lists
//     do not fit its page registers nothing.
// (3) Entries are never removed from root lists; a listed number may name a
//     page deleted since, and walkers skip it.
#include "core/db/store/root_pages.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/root_pages_internal.h"

namespace {

constexpr int32_t kPCBInfEntryBytes[] = {4, 4, 4, 24};
constexpr int32_t kSLIBEntryBytes[] = {4, 4};
constexpr RootShape kPCBInfShape{kDdmPCBInfData, kDamRoot, kPageCodePCBInf, 4, kPCBInfEntryBytes, {64, 64, 64, 8}};
constexpr RootShape kSLIBShape{kDdmSLIBInfData, kDamShapeLib, kPageCodeSLIBInf, 2, kSLIBEntryBytes, {64, 64, 0, 0}};

constexpr uint32_t kCode12RootBytes = 800;
constexpr uint32_t kCode13RootBytes = 2620;

DdmListHead* Heads(void* root) {
  return reinterpret_cast<DdmListHead*>(static_cast<char*>(root) + sizeof(DdmManageHead));
}

uint64_t ShapeBytes(const RootShape& s, const int64_t caps[4]) {
  uint64_t n = sizeof(DdmManageHead) + sizeof(DdmListHead) * static_cast<uint64_t>(s.lists);
  for (int i = 0; i < s.lists; ++i) n += static_cast<uint64_t>(caps[i]) * s.entryBytes[i];
  return n;
}

uint64_t ListOffset(const RootShape& s, const int64_t caps[4], int list) {
  uint64_t n = sizeof(DdmManageHead) + sizeof(DdmListHead) * static_cast<uint64_t>(s.lists);
  for (int i = 0; i < list; ++i) n += static_cast<uint64_t>(caps[i]) * s.entryBytes[i];
  return n;
}

// The capacities of a root, or false when its lists do not fit its page.
bool ReadCaps(DDMContext* ctx, const RootShape& s, void* root, int64_t caps[4]) {
  DdmListHead* heads = Heads(root);
  for (int i = 0; i < s.lists; ++i) {
    if (heads[i].capacity < 0 || heads[i].count < 0 || heads[i].count > heads[i].capacity) return false;
    caps[i] = heads[i].capacity;
  }
  return ShapeBytes(s, caps) <= DAM_GetPageSize(ctx->dam, root) - kDataPHBytes;
}

}  // namespace

void* DDM_OpenRoot(DDMContext* ctx, const RootShape& s) {
  if (!ctx) return nullptr;
  if (void* cached = DDM_GetCachedPage(ctx, s.slot)) return cached;
  void* root = DAM_OpenPage(ctx->dam, s.damCode, s.pageCode);
  if (!root) {
    int64_t caps[4] = {s.initialCaps[0], s.initialCaps[1], s.initialCaps[2], s.initialCaps[3]};
    root = DAM_CreatePage(ctx->dam, s.damCode, s.pageCode, static_cast<uint32_t>(ShapeBytes(s, caps)));
    if (!root) return nullptr;
    for (int i = 0; i < s.lists; ++i) Heads(root)[i].capacity = s.initialCaps[i];
  }
  return DDM_SetCachedPage(ctx, s.slot, root, false);
}

int32_t DDM_RootListAdd(DDMContext* ctx, const RootShape& s, int list, const void* entry, void** rootOut) {
  if (rootOut) *rootOut = nullptr;
  if (!ctx || !entry) return 0;
  void* root = DDM_OpenRoot(ctx, s);
  if (!root) return 0;
  DDM_LockGuard lock;
  int64_t caps[4] = {};
  if (!ReadCaps(ctx, s, root, caps)) return 0;
  DdmListHead* heads = Heads(root);
  if (heads[list].count >= heads[list].capacity) {
    int64_t newCaps[4] = {caps[0], caps[1], caps[2], caps[3]};
    newCaps[list] = caps[list] ? 2 * caps[list] : 1;
    uint64_t bytes = ShapeBytes(s, newCaps);
    if (bytes > 0x7FFFFFFF) return 0;
    void* old = nullptr;
    void* grown = DAM_ReSizePage(ctx->dam, root, static_cast<uint32_t>(bytes), &old);
    if (!grown) return 0;
    Heads(grown)[list].capacity = static_cast<int32_t>(newCaps[list]);
    // Move every list's entries in use from their old place to the new one
    // (lists behind the grown one shift; the copy keeps the old layout).
    for (int i = 0; i < s.lists; ++i) {
      std::memcpy(static_cast<char*>(grown) + ListOffset(s, newCaps, i),
                  static_cast<char*>(old) + ListOffset(s, caps, i),
                  static_cast<size_t>(Heads(grown)[i].count) * s.entryBytes[i]);
    }
    MemFree(nullptr, old, nullptr);
    root = DDM_SetCachedPage(ctx, s.slot, grown, false);
    std::memcpy(caps, newCaps, sizeof caps);
    heads = Heads(root);
  }
  std::memcpy(static_cast<char*>(root) + ListOffset(s, caps, list) +
                  static_cast<uint64_t>(heads[list].count) * s.entryBytes[list],
              entry, static_cast<size_t>(s.entryBytes[list]));
  if (rootOut) *rootOut = root;
  return ++heads[list].count;
}

const RootShape& DDM_PCBInfShape() { return kPCBInfShape; }

PCBInfData* DDM_Open_PCBInfData(DDMContext* ctx) { return static_cast<PCBInfData*>(DDM_OpenRoot(ctx, kPCBInfShape)); }

namespace {
int32_t AddToPCBInf(DDMContext* ctx, int list, void* page) {
  if (!page) return 0;
  DAMPageNo no = DAM_GetPageNo(ctx ? ctx->dam : nullptr, page);
  return DDM_RootListAdd(ctx, kPCBInfShape, list, &no, nullptr);
}

SLIBInfData* AddToSLIB(DDMContext* ctx, int list, void* page) {
  if (!page) return nullptr;
  DAMPageNo no = DAM_GetPageNo(ctx ? ctx->dam : nullptr, page);
  void* root = nullptr;
  DDM_RootListAdd(ctx, kSLIBShape, list, &no, &root);
  return static_cast<SLIBInfData*>(root);
}

void* OpenFixedRoot(DDMContext* ctx, DdmPageSlot slot, uint32_t damCode, uint32_t pageCode, uint32_t bytes,
                    size_t capOffset, int32_t capacity) {
  if (!ctx) return nullptr;
  if (void* cached = DDM_GetCachedPage(ctx, slot)) return cached;
  void* root = DAM_OpenPage(ctx->dam, damCode, pageCode);
  if (!root) {
    root = DAM_CreatePage(ctx->dam, damCode, pageCode, bytes);
    if (!root) return nullptr;
    std::memcpy(static_cast<char*>(root) + capOffset, &capacity, sizeof capacity);
  }
  return DDM_SetCachedPage(ctx, slot, root, false);
}
}  // namespace

int32_t DDM_PCBInf_AddSymPage(DDMContext* ctx, void* page) { return AddToPCBInf(ctx, 0, page); }
int32_t DDM_PCBInf_AddNetPage(DDMContext* ctx, void* page) { return AddToPCBInf(ctx, 1, page); }
int32_t DDM_PCBInf_AddLevelPage(DDMContext* ctx, void* page) { return AddToPCBInf(ctx, 2, page); }

DAMPageNo DDM_PCBInf_GetEntry(const PCBInfData* root, int list, int32_t i) {
  if (!root || list < 0 || list > 2 || i < 0 || i >= root->lists[list].count) return 0;
  const auto* entries = reinterpret_cast<const char*>(root + 1);
  int64_t at = 0;
  for (int j = 0; j < list; ++j) at += int64_t{root->lists[j].capacity} * 4;
  int64_t dataBytes = int64_t{DAM_GetPageHeader(root)->pageSize} - kDataPHBytes;
  if (at < 0 || int64_t{sizeof(PCBInfData)} + at + (int64_t{i} + 1) * 4 > dataBytes) return 0;
  DAMPageNo no;
  std::memcpy(&no, entries + at + int64_t{i} * 4, sizeof no);
  return no;
}

SLIBInfData* DDM_Open_SLIBInfData(DDMContext* ctx) { return static_cast<SLIBInfData*>(DDM_OpenRoot(ctx, kSLIBShape)); }
SLIBInfData* DDM_SLIBInfData_AddShapePage(DDMContext* ctx, void* page) { return AddToSLIB(ctx, 0, page); }
SLIBInfData* DDM_SLIBInfData_AddSymbolPage(DDMContext* ctx, void* page) { return AddToSLIB(ctx, 1, page); }

void* DDM_Open_Code12Root(DDMContext* ctx) {
  return OpenFixedRoot(ctx, kDdmCode12Root, kDamRoot12, kPageCodeCode12Root, kCode12RootBytes, 392, 100);
}

void* DDM_Open_Code13Root(DDMContext* ctx) {
  return OpenFixedRoot(ctx, kDdmCode13Root, kDamRoot13, kPageCodeCode13Root, kCode13RootBytes, 612, 500);
}
