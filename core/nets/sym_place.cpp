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
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

// ---- Walk helpers ------------------------------------------------------------------

int32_t SymListRoom(const SymPlace* part) { return PNL_Room(part, kSymPageList); }

DAMPageNo SymPageAt(const SymPlace* part, int32_t i) { return PNL_At(part, kSymPageList, i); }

int32_t SymPartCount(DDMContext* ctx) { return RootListCount(ctx, kRootPartList); }

SymPlace* SymPartAt(DDMContext* ctx, int32_t i) {
  return static_cast<SymPlace*>(RootListPage(ctx, kRootPartList, i, kSymPageList));
}

bool SymIsLive(DDMContext* ctx, const SymPlace* part) { return DDM_DataLockCheck(ctx, nullptr, part) == 0; }

SymPin* SymPinAt(void* pinPage, int32_t k) {
  void* rec = SigVarRecord(pinPage, k);
  return rec && RecGet<int16_t>(rec, 0) >= kSymPinBytes ? static_cast<SymPin*>(rec) : nullptr;
}

int32_t PinRecCount(DDMContext* ctx, const void* page) {
  int32_t n = DAM_GetCount(ctx->dam, page);
  int64_t held = SigPageDataBytes(page) / kPinRecBytes;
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
  auto* part = static_cast<SymPlace*>(PNL_Create(ctx, kSymPageList, capacity));
  if (!part) return nullptr;
  for (int32_t c = 0; c < kSymCorners; ++c) {  // packed fields: one plain store each
    part->corners[c][0] = kSymNoCoord;
    part->corners[c][1] = kSymNoCoord;
  }
  part->shapeInfoPage = shapeInfo ? DAM_GetPageNo(ctx->dam, shapeInfo) : MakeDAMPageNo(0, 0);
  part->shapeIndexPage = shapeIndex ? DAM_GetPageNo(ctx->dam, shapeIndex) : MakeDAMPageNo(0, 0);
  return part;  // flags, name, reserved words, placement and origin stay 0
}

SymPlace* DDM_SymGrowPageList(DDMContext* ctx, SymPlace* part) {
  return static_cast<SymPlace*>(PNL_Grow(ctx, part, kSymPageList));
}

SymPlace* DDM_SymAddPageNo(DDMContext* ctx, SymPlace* part, void* page) {
  if (!ctx || !part || !page) return nullptr;
  return static_cast<SymPlace*>(PNL_Append(ctx, part, kSymPageList, DAM_GetPageNo(ctx->dam, page)));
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
