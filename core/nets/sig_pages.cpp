// Net groups and the data pages of a net. A net group lists the data pages of
// its net; each data page holds records of one kind, preformatted at
// creation, from data byte 16 on, with an end record behind the last slot.
//
// NOTES ON THE DESIGN
// (1) Records are never removed from a page: slots 0 .. count-1 are in use (a
//     deleted record keeps its slot), slots from count on are free.
// (2) Growing a page keeps its number and moves it; it happens only under the
//     database lock, so no other thread sees the page half re-created. The new
//     slots are zero and the old end record stays until a record covers it:
//     every walk is bounded by the count.
// (3) String and taper pages never grow: a full string page is left for a new
//     one, and a taper page always has its two slots.
#include "core/nets/sig_pages.h"

#include <cstring>

#include "core/db/store/db_lock.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"

namespace {

constexpr uint32_t kSigDamCode = kDamRoot;
constexpr int64_t kMaxPageData = 0x7FFFFFFF;

void WriteEnd(void* at) {
  RecPut<uint16_t>(at, 0, kSigEndRecordBytes);
  RecPut<uint16_t>(at, 2, kSigKindEnd);
}

int64_t FixedPageBytes(int32_t recBytes, int64_t slots) {
  return int64_t{kSigPageFirstRecord} + recBytes * slots + kSigEndRecordBytes;
}

// A new page of 'slots' fixed-size records, each given its length and kind.
void* CreateFixedPage(DDMContext* ctx, uint32_t pageCode, uint16_t kind, int32_t recBytes, int32_t slots) {
  if (!ctx || slots < 0) return nullptr;
  int64_t bytes = FixedPageBytes(recBytes, slots);
  if (bytes > kMaxPageData) return nullptr;
  void* page = DAM_CreatePage(ctx->dam, kSigDamCode, pageCode, static_cast<uint32_t>(bytes));
  if (!page) return nullptr;
  DAM_SetMax(ctx->dam, page, slots);
  DAM_SetCount(ctx->dam, page, 0);
  char* at = static_cast<char*>(page) + kSigPageFirstRecord;
  for (int32_t i = 0; i < slots; ++i, at += recBytes) {
    RecPut<uint16_t>(at, 0, static_cast<uint16_t>(recBytes));
    RecPut<uint16_t>(at, 2, kind);
  }
  WriteEnd(at);
  return page;
}

void* GrowFixedPage(DDMContext* ctx, void* page, uint32_t pageCode, int32_t recBytes) {
  if (!ctx || !page || DAM_GetPageCode(page) != pageCode) return nullptr;
  DDM_LockGuard lock;
  int32_t max = DAM_GetMax(ctx->dam, page);
  int64_t slots = max > 0 ? int64_t{max} * 2 : 1;
  int64_t bytes = FixedPageBytes(recBytes, slots);
  if (bytes > kMaxPageData || slots > 0x7FFFFFFF) return nullptr;
  void* grown = DAM_ReSizePage(ctx->dam, page, static_cast<uint32_t>(bytes), nullptr);
  if (!grown) return nullptr;
  DAM_SetMax(ctx->dam, grown, static_cast<int32_t>(slots));
  return grown;
}

}  // namespace

NetGrpData* DDM_NetGrpCreate(DDMContext* ctx, int32_t netNo, const char* name, const char* name2,
                             int32_t capacity) {
  auto* grp = static_cast<NetGrpData*>(PNL_Create(ctx, kNetGrpPageList, capacity));
  if (!grp) return nullptr;
  grp->netNo = netNo;
  NetNameCopy(grp->netName, sizeof grp->netName, name);
  NetNameCopy(grp->secondName, sizeof grp->secondName, name2);
  return grp;  // status, rats level and line, route line and rule stay 0
}

NetGrpData* DDM_NetGrpGrowPageList(DDMContext* ctx, NetGrpData* grp) {
  return static_cast<NetGrpData*>(PNL_Grow(ctx, grp, kNetGrpPageList));
}

int32_t DDM_NetGrpAppendDataPage(DDMContext* ctx, NetGrpData* grp, void* dataPage) {
  if (!ctx || !grp || !dataPage) return 0;
  auto* after = static_cast<NetGrpData*>(PNL_Append(ctx, grp, kNetGrpPageList, DAM_GetPageNo(ctx->dam, dataPage)));
  return after ? after->count : 0;
}

int32_t DDM_NetGrpAddDataPage(DDMContext* ctx, void* dataPage, int32_t netNo, const char* name,
                              const char* name2) {
  if (!ctx || !dataPage) return 0;
  NetGrpData* grp = NetGrpFind(ctx, netNo);
  if (!grp) {
    grp = DDM_NetGrpCreate(ctx, netNo, name, name2, 0);
    if (!grp) return 0;
    if (DDM_PCBInf_AddNetPage(ctx, grp) == 0) {
      DAM_DeletePage(ctx->dam, DAM_GetPageNo(ctx->dam, grp));  // never leave a group no walk can find
      return 0;
    }
  }
  return DDM_NetGrpAppendDataPage(ctx, grp, dataPage);
}

void* DDM_PinRefPageCreate(DDMContext* ctx, int32_t slots) {
  void* page = CreateFixedPage(ctx, kPageCodePinRef, kSigKindPinRef, kPinRefBytes,
                               slots == 0 ? kPinRefDefaultSlots : slots);
  if (!page) return nullptr;
  for (int32_t i = 0; i < DAM_GetMax(ctx->dam, page); ++i) {
    auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
    ref->index = i;
    ref->index2 = i;
    ref->partPage = MakeDAMPageNo(0, 0);
  }
  return page;
}

void* DDM_RatsPageCreate(DDMContext* ctx, int32_t slots) {
  return CreateFixedPage(ctx, kPageCodeRats, kSigKindRats, kRatsBytes, slots == 0 ? kRatsDefaultSlots : slots);
}

void* DDM_SigViaPageCreate(DDMContext* ctx, int32_t slots) {
  return CreateFixedPage(ctx, kPageCodeSigVia, kSigKindVia, kSigViaBytes,
                         slots == 0 ? kSigViaDefaultSlots : slots);
}

void* DDM_SigStringPageCreate(DDMContext* ctx, int32_t strings, int32_t points) {
  if (!ctx) return nullptr;
  if (strings == 0) strings = 1;
  if (points == 0) points = kSigStringDefaultPoints;
  if (strings < 0 || points < 0 || points > kSigStringMaxPoints) return nullptr;
  int64_t bytes = int64_t{strings} * SigStringBytes(points) + kSigPageFirstRecord + kSigEndRecordBytes +
                  kSigStringPageSpare;
  if (bytes > kMaxPageData) return nullptr;
  void* page = DAM_CreatePage(ctx->dam, kSigDamCode, kPageCodeSigString, static_cast<uint32_t>(bytes));
  if (!page) return nullptr;
  DAM_SetMax(ctx->dam, page, strings);
  DAM_SetCount(ctx->dam, page, 0);
  char* at = static_cast<char*>(page) + kSigPageFirstRecord;
  for (int32_t i = 0; i < strings; ++i, at += SigStringBytes(points)) {
    auto* s = reinterpret_cast<SigStringData*>(at);
    s->length = static_cast<uint16_t>(SigStringBytes(points));
    s->kind = kSigKindString;
    s->capacity = points;
  }
  WriteEnd(at);
  return page;
}

void* DDM_SigTaperPageCreate(DDMContext* ctx) {
  return CreateFixedPage(ctx, kPageCodeSigTaper, kSigKindTaper, kSigTaperBytes, kSigTaperSlots);
}

void* DDM_PinRefPageGrow(DDMContext* ctx, void* page) {
  return GrowFixedPage(ctx, page, kPageCodePinRef, kPinRefBytes);
}

void* DDM_RatsPageGrow(DDMContext* ctx, void* page) {
  return GrowFixedPage(ctx, page, kPageCodeRats, kRatsBytes);
}

void* DDM_SigViaPageGrow(DDMContext* ctx, void* page) {
  return GrowFixedPage(ctx, page, kPageCodeSigVia, kSigViaBytes);
}

void* DDM_SigRecNext(DDMContext*, const void* rec) {
  return const_cast<char*>(static_cast<const char*>(rec)) + RecGet<int16_t>(rec, 0);
}
