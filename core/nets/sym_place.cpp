// Part pages: one per placed part, the database's index entry of the part
// with its assign name, placement, corners, shape links and the list of every
// page that belongs to it (shape pages, then the pin page, then the pin
// figure page).
//
// NOTES ON THE DESIGN
// (1) The page list grows by doubling under the database lock; the part keeps
//     its page number, so callers continue with the returned address.
// (2) A part is live while the element check does not report it gone: a
//     deleted part that another designer still holds stays visible.
#include <cstring>

#include "core/concurrent/data_lock_check.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

constexpr int64_t kMaxPageData = 0x7FFFFFFF;

int64_t DataBytes(const void* page) { return int64_t{DAM_GetPageHeader(page)->pageSize} - int64_t{kDataPHBytes}; }

}  // namespace

// ---- Walk helpers ------------------------------------------------------------------

int32_t SymListRoom(const SymPlace* part) {
  int64_t held = (DataBytes(part) - int64_t{kSymPlaceListOffset}) / 4;
  int64_t cap = part->capacity < 0 ? 0 : part->capacity;
  if (held < 0) held = 0;
  return static_cast<int32_t>(cap < held ? cap : held);
}

DAMPageNo SymPageAt(const SymPlace* part, int32_t i) {
  return RecGet<DAMPageNo>(part, kSymPlaceListOffset + size_t(i) * 4);
}

int32_t SymPartCount(DDMContext* ctx) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  return root ? root->lists[0].count : 0;
}

SymPlace* SymPartAt(DDMContext* ctx, int32_t i) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root || i < 0 || i >= root->lists[0].count) return nullptr;
  void* page = DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 0, i));
  if (!page || DAM_GetPageCode(page) != kPageCodeSymPlace || DataBytes(page) < int64_t{kSymPlaceListOffset})
    return nullptr;
  return static_cast<SymPlace*>(page);
}

bool SymIsLive(DDMContext* ctx, const SymPlace* part) { return DDM_DataLockCheck(ctx, nullptr, part) == 0; }

SymPin* SymPinAt(void* pinPage, int32_t k) {
  int64_t end = DataBytes(pinPage);
  int64_t at = kSigPageFirstRecord;
  for (int32_t i = 0;; ++i) {
    if (at + 4 > end) return nullptr;
    char* rec = static_cast<char*>(pinPage) + at;
    int16_t length = RecGet<int16_t>(rec, 0);
    if (RecGet<uint16_t>(rec, 2) == kSigKindEnd || length < 4 || at + length > end) return nullptr;
    if (i == k) return length >= kSymPinBytes ? reinterpret_cast<SymPin*>(rec) : nullptr;
    at += length;
  }
}

int32_t PinRecCount(DDMContext* ctx, const void* page) {
  int32_t n = DAM_GetCount(ctx->dam, page);
  int64_t held = DataBytes(page) / kPinRecBytes;
  if (n < 0) n = 0;
  return n < held ? n : static_cast<int32_t>(held);
}

char* PinRecAt(DDMContext* ctx, void* page, int32_t i) {
  if (i < 0 || i >= PinRecCount(ctx, page)) return nullptr;
  return static_cast<char*>(page) + int64_t{kPinRecBytes} * i;
}

const SelectGrpData* SelEntry(const SelectObj* sel, int32_t g, int32_t c) {
  if (!sel || g < 0 || g >= sel->grpNum || !sel->grp[g] || c < 0 || c >= sel->grp[g]->count) return nullptr;
  return &sel->grp[g]->data[c];
}

SymPin* SelSymPin(DDMContext* ctx, const SelectGrpData* e, bool* wrongKind) {
  *wrongKind = false;
  if (!e) return nullptr;
  void* page = DAM_GetPage(ctx->dam, e->pageNo);
  if (!page) return nullptr;
  if (DAM_GetPageCode(page) != kPageCodeSymPin) {
    *wrongKind = true;
    return nullptr;
  }
  return SymPinAt(page, e->index);
}

char* SelPinRec(DDMContext* ctx, const SelectGrpData* e, void** page) {
  if (!e) return nullptr;
  void* p = DAM_GetPage(ctx->dam, e->pageNo);
  if (!p || DAM_GetPageCode(p) != kPageCodePinFigure) return nullptr;
  if (page) *page = p;
  return PinRecAt(ctx, p, e->index);
}

// ---- Part pages ----------------------------------------------------------------------

SymPlace* DDM_SymPlaceCreate(DDMContext* ctx, void* shapeInfo, void* shapeIndex, int32_t capacity) {
  if (!ctx || capacity < 0 || capacity > (kMaxPageData - int64_t{kSymPlaceListOffset}) / 4) return nullptr;
  if (capacity == 0) capacity = kSymPlaceDefaultCapacity;
  auto* part = static_cast<SymPlace*>(DAM_CreatePage(ctx->dam, kDamRoot, kPageCodeSymPlace,
                                                     static_cast<uint32_t>(kSymPlaceListOffset + 4 * size_t(capacity))));
  if (!part) return nullptr;
  part->flags = 0;
  part->assignName[0] = '\0';
  part->reserved42[0] = 0;
  for (auto& corner : part->corners) corner[0] = corner[1] = kSymNoCoord;
  part->shapeInfoPage = shapeInfo ? DAM_GetPageNo(ctx->dam, shapeInfo) : MakeDAMPageNo(0, 0);
  part->shapeIndexPage = shapeIndex ? DAM_GetPageNo(ctx->dam, shapeIndex) : MakeDAMPageNo(0, 0);
  part->reservedBits = 0;
  part->reserved166 = 0;
  part->placement = 0;
  part->originX = part->originY = 0;
  part->capacity = capacity;
  part->count = 0;
  part->elementNo = 0;
  for (int32_t i = 0; i < capacity; ++i) RecPut<DAMPageNo>(part, kSymPlaceListOffset + size_t(i) * 4, MakeDAMPageNo(0, 0));
  return part;
}

SymPlace* DDM_SymGrowPageList(DDMContext* ctx, SymPlace* part) {
  if (!ctx || !part || DAM_GetPageCode(part) != kPageCodeSymPlace) return nullptr;
  DDM_LockGuard lock;
  int64_t room = SymListRoom(part);
  int64_t cap = room > 0 ? room * 2 : kSymPlaceDefaultCapacity;
  int64_t bytes = int64_t{kSymPlaceListOffset} + 4 * cap;
  if (bytes > kMaxPageData) return nullptr;
  auto* grown = static_cast<SymPlace*>(DAM_ReSizePage(ctx->dam, part, static_cast<uint32_t>(bytes), nullptr));
  if (!grown) return nullptr;
  grown->capacity = static_cast<int32_t>(cap);
  return grown;
}

SymPlace* DDM_SymAddPageNo(DDMContext* ctx, SymPlace* part, void* page) {
  if (!ctx || !part || !page) return part;
  int32_t count = part->count < 0 ? 0 : part->count;
  if (count >= SymListRoom(part)) {
    part = DDM_SymGrowPageList(ctx, part);
    if (!part || count >= SymListRoom(part)) return part;
  }
  RecPut<DAMPageNo>(part, kSymPlaceListOffset + size_t(count) * 4, DAM_GetPageNo(ctx->dam, page));
  part->count = count + 1;
  return part;
}

SymPlace* DDM_GetSymFromName(DDMContext* ctx, char* name) {
  if (!ctx || !name) return nullptr;
  if (name[0] == ' ') {
    name[0] = '\0';
    return nullptr;
  }
  name[NetNameTrimmedLength(name, std::strlen(name))] = '\0';
  if (name[0] == '\0') return nullptr;
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (part && SymIsLive(ctx, part) &&
        NetNamesEqual(part->assignName, sizeof part->assignName, name, std::strlen(name), true, sizeof part->assignName))
      return part;
  }
  return nullptr;
}

SymPlace* DDM_SelCond_NextSym(DDMContext* ctx, SelCondition* cond) {
  if (!ctx || !cond) return nullptr;
  int32_t count = SymPartCount(ctx);
  for (int32_t i = cond->cursor[0] < 0 ? 0 : cond->cursor[0]; i < count; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    cond->currentPage = part;
    for (int w = 1; w <= 5; ++w) cond->cursor[w] = 0;
    if (!SymIsLive(ctx, part)) continue;
    cond->cursor[0] = i + 1;
    return part;
  }
  cond->cursor[0] = count;
  return nullptr;
}

void* DDM_SymGetPageByCode(DDMContext* ctx, SymPlace* part, uint32_t pageCode) {
  if (!ctx || !part) return nullptr;
  void* found = nullptr;
  ForEachPartPage(ctx, part, pageCode, [&](void* page) {
    if (!found) found = page;
  });
  return found;
}

int DDM_PageRecDelFlagSet(DDMContext* ctx, void* page, int flag) {
  if (!ctx || !page) return 1;
  for (int32_t i = 0; char* rec = PinRecAt(ctx, page, i); ++i) {
    uint32_t status = RecGet<uint32_t>(rec, 0);
    RecPut<uint32_t>(rec, 0, flag ? status | 0x80000000u : status & ~0x80000000u);
  }
  return 1;
}

int DDM_PageVarRecFlagSet(DDMContext* ctx, void* page, int flag) {
  if (!ctx || !page) return 1;
  int32_t count = DAM_GetCount(ctx->dam, page);
  for (int32_t i = 0; i < count; ++i) {
    void* rec = SigVarRecord(page, i);
    if (!rec || RecGet<int16_t>(rec, 0) < 8) break;
    uint32_t status = RecGet<uint32_t>(rec, 4);
    RecPut<uint32_t>(rec, 4, flag ? status | kSigStsDeleted : status & ~kSigStsDeleted);
  }
  return 1;
}
