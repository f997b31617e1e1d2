// Registering signal records into the data pages of their nets. The
// operations differ in how they choose a page, whether they create a missing
// net group and what they return; each difference is relied on by callers.
//
// NOTES ON THE DESIGN
// (1) Strings and vias are stored only into a net that already has a named
//     net group (DDM_RegistorSigLine2 excepted); rats and pin references make
//     their net group on demand.
// (2) A string keeps the capacity of the slot it lands in; the points behind
//     its used ones keep what the slot held.
// (3) A string record whose capacity is outside 1..1258 (its length would not
//     fit the signed 16-bit record length), whose used count exceeds its
//     capacity, or whose length does not match, is refused: storing it would
//     break every later walk of the page.
// (4) A page made for a record whose net group then cannot be had is deleted
//     again, so no page is left that no net lists.
#include "core/nets/sig_register.h"

#include <cstring>

#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_page_hint_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"

namespace {

// How a page of fixed-size records is chosen among the net's pages.
enum class Choice { FirstGrowing, FirstWithRoom };

struct FixedKind {
  uint32_t pageCode;
  int32_t recBytes;
  int32_t newSlots;
  void* (*create)(DDMContext*, int32_t);
  void* (*grow)(DDMContext*, void*);
};

constexpr FixedKind kRatsKind{kPageCodeRats, kRatsBytes, kRatsDefaultSlots, DDM_RatsPageCreate, DDM_RatsPageGrow};
constexpr FixedKind kViaKind{kPageCodeSigVia, kSigViaBytes, kSigViaDefaultSlots, DDM_SigViaPageCreate,
                             DDM_SigViaPageGrow};
constexpr FixedKind kPinRefKind{kPageCodePinRef, kPinRefBytes, kPinRefDefaultSlots, DDM_PinRefPageCreate,
                                DDM_PinRefPageGrow};

bool HasName(const NetGrpData* grp) { return grp && grp->netName[0] != '\0'; }

bool Full(DDMContext* ctx, void* page) { return SigPageCount(ctx, page) >= DAM_GetMax(ctx->dam, page); }

// The existing page a fixed-size record goes into, grown when the rule says
// so; null when none fits (or growth was refused: *refused is then set).
// The walk for the first page of the code starts past the list entries known
// to hold none (net_page_hint.cpp); the one for the first page with room
// walks from the start, as a page it passed may be grown meanwhile.
void* ChooseFixedPage(DDMContext* ctx, NetGrpData* grp, const FixedKind& k, Choice choice, bool* refused,
                      int32_t* runFrom = nullptr) {
  *refused = false;
  if (!grp) return nullptr;
  const bool hinted = choice == Choice::FirstGrowing;
  int32_t from = hinted ? NetPageHintFrom(ctx, grp, k.pageCode) : 0;
  if (runFrom && *runFrom > 0 && *runFrom <= grp->count) from = *runFrom;
  for (int32_t i = from; i < grp->count; ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, k.pageCode);
    if (!page) continue;
    if (hinted) NetPageHintKeep(ctx, grp, k.pageCode, i);
    if (runFrom) *runFrom = i;
    if (!Full(ctx, page)) return page;
    if (choice == Choice::FirstWithRoom) continue;
    page = k.grow(ctx, page);
    if (!page) *refused = true;
    return page;
  }
  if (hinted) NetPageHintKeep(ctx, grp, k.pageCode, grp->count);
  return nullptr;
}

// A new page joined to the net (the group made when missing); null when
// either step is refused (no page is left behind).
void* NewJoinedPage(DDMContext* ctx, void* page, int32_t netNo, const char* name, const char* name2) {
  if (!page) return nullptr;
  if (DDM_NetGrpAddDataPage(ctx, page, netNo, name, name2) == 0) {
    DAM_DeletePage(ctx->dam, DAM_GetPageNo(ctx->dam, page));
    return nullptr;
  }
  return page;
}

// Copies the record into slot count; the slot's address, or null when the
// page has no such slot.
void* StoreFixed(DDMContext* ctx, void* page, const FixedKind& k, const void* rec) {
  int32_t slot = SigPageCount(ctx, page);
  if (slot >= DAM_GetMax(ctx->dam, page)) return nullptr;
  void* at = SigFixedSlot(page, k.recBytes, slot);
  if (!at) return nullptr;
  std::memcpy(at, rec, size_t(k.recBytes));
  DAM_SetCount(ctx->dam, page, slot + 1);
  return at;
}

// The page a fixed-size record is stored into, made when the rule allows.
void* PageForFixed(DDMContext* ctx, const FixedKind& k, Choice choice, bool newNeedsNamedGroup, int32_t netNo,
                   const char* name, const char* name2, int32_t* runFrom = nullptr) {
  NetGrpData* grp = NetGrpFind(ctx, netNo);
  bool refused = false;
  void* page = ChooseFixedPage(ctx, grp, k, choice, &refused, runFrom);
  if (page || refused) return page;
  if (newNeedsNamedGroup && !HasName(grp)) return nullptr;
  return NewJoinedPage(ctx, k.create(ctx, k.newSlots), netNo, name, name2);
}

bool StringRecordOk(const void* s) {
  const auto* head = static_cast<const SigStringData*>(s);
  return head->kind == kSigKindString && head->capacity >= 1 && head->capacity <= kSigStringMaxPoints &&
         head->used >= 0 && head->used <= head->capacity && head->length == SigStringBytes(head->capacity);
}

// The free slot of a string page when it can take a string of 'capacity'.
void* FreeStringSlot(DDMContext* ctx, void* page, int32_t capacity) {
  int32_t count = SigPageCount(ctx, page);
  if (count >= DAM_GetMax(ctx->dam, page)) return nullptr;
  void* slot = SigVarRecord(page, count);
  if (!slot) return nullptr;
  const auto* head = static_cast<const SigStringData*>(slot);
  if (head->kind != kSigKindString || head->capacity < capacity || head->length < SigStringBytes(head->capacity))
    return nullptr;
  return slot;
}

// The string page and slot among the net's pages; null when none fits. The
// walk starts past the leading entries known to hold no string page with room
// (net_page_hint.cpp) and keeps how far that run now reaches.
void* FindStringSlot(DDMContext* ctx, NetGrpData* grp, int32_t capacity, void** pageOut) {
  if (!grp) return nullptr;
  int32_t from = NetPageHintFrom(ctx, grp, kPageCodeSigString);
  bool leading = true;
  void* slot = nullptr;
  for (int32_t i = from; i < grp->count && !slot; ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString);
    if (page && (slot = FreeStringSlot(ctx, page, capacity))) *pageOut = page;
    leading = leading && !slot && (!page || Full(ctx, page));
    if (leading) from = i + 1;
  }
  NetPageHintKeep(ctx, grp, kPageCodeSigString, from);
  return slot;
}

// Copies the string into the slot, keeping the slot's length, kind and
// capacity, and counts it. The slot index.
int32_t StoreString(DDMContext* ctx, void* page, void* slot, const void* rec) {
  auto* dst = static_cast<SigStringData*>(slot);
  uint16_t length = dst->length, kind = dst->kind;
  int32_t capacity = dst->capacity;
  std::memcpy(slot, rec, kSigStringHeadBytes + kSigPointBytes);
  dst->length = length;
  dst->kind = kind;
  dst->capacity = capacity;
  int32_t used = static_cast<const SigStringData*>(rec)->used;
  std::memcpy(SigStringPoint(slot, 0), SigStringPoint(rec, 0), size_t(kSigPointBytes) * size_t(used));
  int32_t index = SigPageCount(ctx, page);
  DAM_SetCount(ctx->dam, page, index + 1);
  return index;
}

void* NewStringPage(DDMContext* ctx, const void* rec, int32_t netNo, const char* name, const char* name2) {
  int32_t capacity = static_cast<const SigStringData*>(rec)->capacity;
  return NewJoinedPage(ctx, DDM_SigStringPageCreate(ctx, 1, capacity), netNo, name, name2);
}

}  // namespace

int32_t DDM_RegistorSigLine(DDMContext* ctx, const void* string, int32_t netNo, const char* name,
                            const char* name2) {
  if (!ctx || !string || !StringRecordOk(string)) return 0;
  int32_t capacity = static_cast<const SigStringData*>(string)->capacity;
  NetGrpData* grp = NetGrpFind(ctx, netNo);
  void* page = nullptr;
  void* slot = FindStringSlot(ctx, grp, capacity, &page);
  if (!slot) {
    if (!HasName(grp)) return 0;
    page = NewStringPage(ctx, string, netNo, name, name2);
    if (!page) return 0;
    slot = SigVarRecord(page, 0);
  }
  return StoreString(ctx, page, slot, string) + 1;
}

int32_t DDM_RegistorSigLine2(DDMContext* ctx, const void* string, int32_t netNo, const char* name,
                             const char* name2, DAMPageNo* pageNo) {
  if (pageNo) *pageNo = MakeDAMPageNo(0, 0);
  if (!ctx || !string || !StringRecordOk(string)) return -1;
  int32_t capacity = static_cast<const SigStringData*>(string)->capacity;
  void* page = nullptr;
  void* slot = FindStringSlot(ctx, NetGrpFind(ctx, netNo), capacity, &page);
  if (!slot) {
    page = NewStringPage(ctx, string, netNo, name, name2);
    if (!page) return -1;
    slot = SigVarRecord(page, 0);
  }
  int32_t index = StoreString(ctx, page, slot, string);
  static_cast<SigStringData*>(slot)->convSwitch = 0;
  if (pageNo) *pageNo = DAM_GetPageNo(ctx->dam, page);
  return index;
}

void* DDM_RegistorSigVia(DDMContext* ctx, const void* via, int32_t netNo, const char* name, const char* name2,
                         void** pageOut) {
  if (!ctx || !via) return nullptr;
  void* page = PageForFixed(ctx, kViaKind, Choice::FirstGrowing, true, netNo, name, name2);
  if (!page) return nullptr;
  void* at = StoreFixed(ctx, page, kViaKind, via);
  if (at && pageOut) *pageOut = page;
  return at;
}

int32_t DDM_RegistorRats(DDMContext* ctx, const void* rats, int32_t netNo, const char* name, const char* name2) {
  DAMPageNo pageNo{};
  return DDM_RegistorRatsAt(ctx, rats, netNo, name, name2, &pageNo);
}

int32_t DDM_RegistorRatsAt(DDMContext* ctx, const void* rats, int32_t netNo, const char* name, const char* name2,
                           DAMPageNo* pageNo) {
  *pageNo = MakeDAMPageNo(0, 0);
  if (!ctx || !rats) return 0;
  void* page = PageForFixed(ctx, kRatsKind, Choice::FirstGrowing, false, netNo, name, name2);
  if (!page || !StoreFixed(ctx, page, kRatsKind, rats)) return 0;
  *pageNo = DAM_GetPageNo(ctx->dam, page);
  return SigPageCount(ctx, page);
}

int32_t DDM_RegistorRats2(DDMContext* ctx, const void* rats, int32_t netNo, const char* name, const char* name2,
                          DAMPageNo* pageNo, int32_t* from) {
  if (pageNo) *pageNo = MakeDAMPageNo(0, 0);
  if (!ctx || !rats) return -1;
  void* page = PageForFixed(ctx, kRatsKind, Choice::FirstWithRoom, false, netNo, name, name2, from);
  if (!page || !StoreFixed(ctx, page, kRatsKind, rats)) return -1;
  if (pageNo) *pageNo = DAM_GetPageNo(ctx->dam, page);
  return SigPageCount(ctx, page) - 1;
}

int32_t DDM_RegistorPinRef(DDMContext* ctx, void* pinRef, int32_t netNo, const char* name, const char* name2) {
  if (!ctx || !pinRef) return 0;
  void* page = PageForFixed(ctx, kPinRefKind, Choice::FirstGrowing, false, netNo, name, name2);
  if (!page) return 0;
  int32_t slot = SigPageCount(ctx, page);
  auto* ref = static_cast<PinRef*>(pinRef);
  ref->index = slot;
  ref->index2 = slot;
  if (!StoreFixed(ctx, page, kPinRefKind, pinRef)) return 0;
  return slot + 1;
}

void* DDM_RegistorSigTaper(DDMContext* ctx, const void* taper, int32_t netNo, void* pointTaperField) {
  if (!ctx || !taper || !pointTaperField) return nullptr;
  DDM_Open_PCBInfData(ctx);
  DAMPageNo no = RecGet<DAMPageNo>(pointTaperField, 0);
  void* page = nullptr;
  if (IsPagenoEmpty(no)) {
    RecPut<DAMPageNo>(pointTaperField, 0, MakeDAMPageNo(0, 0));
    page = NewJoinedPage(ctx, DDM_SigTaperPageCreate(ctx), netNo, "", "");
    if (!page) return nullptr;
    RecPut<DAMPageNo>(pointTaperField, 0, DAM_GetPageNo(ctx->dam, page));
  } else {
    page = DAM_GetPage(ctx->dam, no);
    if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return nullptr;
  }
  constexpr FixedKind kTaperKind{kPageCodeSigTaper, kSigTaperBytes, kSigTaperSlots, nullptr, nullptr};
  if (SigPageCount(ctx, page) >= kSigTaperSlots) return nullptr;
  return StoreFixed(ctx, page, kTaperKind, taper);
}
