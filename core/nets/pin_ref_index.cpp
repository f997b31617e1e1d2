// The pin-reference index (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The index keeps what the full walk would see: the walk visits the pin
//     reference pages of every net group in list order and stops within a
//     page at the first record of another kind, so every page remembers how
//     far the walk reaches into it, and records beyond a foreign one are
//     never indexed.
// (2) Every hit is checked against the record before it is trusted (the
//     page, its count, kind, deleted bit and pin). When a pin has more than
//     one live reference the index does not know which the walk meets first:
//     it asks the walk.
// (3) A noted registration is found where the registration puts it: the last
//     record of the first pin reference page of the net's group. When it is
//     not there the index can no longer tell what it misses and answers by
//     the walk from then on.
#include "core/nets/pin_ref_index.h"

#include <unordered_map>
#include <vector>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_place.h"
#include "core/select/sel_records_internal.h"

namespace {

struct Loc {
  DAMPageNo page;
  int32_t slot;
};

struct PageReach {
  int32_t reach = 0;     // records the walk has passed
  bool blocked = false;  // the walk stops at record 'reach' (note 1)
};

uint64_t Key(DAMPageNo partPage, int32_t pinIndex) {
  return (uint64_t{uint32_t(partPage)} << 32) | uint32_t(pinIndex);
}

PinRef* RefAt(void* page, int32_t slot) { return static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, slot)); }

bool Live(const PinRef* r) { return r && r->kind == kSigKindPinRef && !(r->status & kSigStsDeleted); }

}  // namespace

struct PinRefIndex {
  std::unordered_map<uint64_t, std::vector<Loc>> refs;
  std::unordered_map<uint32_t, PageReach> pages;
  bool stale = false;

  // Walks the page from where the walk last stopped up to 'upTo' records,
  // taking in the live references passed.
  void Advance(DDMContext* ctx, void* page, int32_t upTo) {
    const DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
    PageReach& at = pages[uint32_t(no)];
    for (; !at.blocked && at.reach < upTo; ++at.reach) {
      PinRef* r = RefAt(page, at.reach);
      if (!r || r->kind != kSigKindPinRef) {
        at.blocked = true;
        break;
      }
      if (Live(r)) refs[Key(r->partPage, r->pinIndex)].push_back({no, at.reach});
    }
  }
};

PinRefIndex* DDM_PinRefIndex_Build(DDMContext* ctx) {
  auto* index = new PinRefIndex;
  if (!ctx) return index;
  ForEachNetPage(ctx, kPageCodePinRef, [&](NetGrpData*, int32_t, void* page) {
    if (!index->pages.count(uint32_t(DAM_GetPageNo(ctx->dam, page)))) index->Advance(ctx, page, SigPageCount(ctx, page));
    return false;
  });
  return index;
}

void DDM_PinRefIndex_Free(PinRefIndex* index) { delete index; }

PinRef* DDM_PinRefIndex_Find(DDMContext* ctx, PinRefIndex* index, DAMPageNo partPage, int32_t pinIndex) {
  if (!ctx || !index) return nullptr;
  if (index->stale) return DDM_GetPinRefRec(ctx, partPage, pinIndex);
  const auto found = index->refs.find(Key(partPage, pinIndex));
  if (found == index->refs.end()) return nullptr;
  PinRef* hit = nullptr;
  for (const Loc& loc : found->second) {  // note 2
    void* page = DAM_GetPage(ctx->dam, loc.page);
    if (!page || DAM_GetPageCode(page) != kPageCodePinRef || loc.slot >= SigPageCount(ctx, page)) continue;
    PinRef* r = RefAt(page, loc.slot);
    if (!Live(r) || !IsEqualPageNo(r->partPage, partPage) || r->pinIndex != pinIndex || r == hit) continue;
    if (hit) return DDM_GetPinRefRec(ctx, partPage, pinIndex);
    hit = r;
  }
  return hit;
}

void DDM_PinRefIndex_Noted(DDMContext* ctx, PinRefIndex* index, int32_t netNo, DAMPageNo partPage,
                           int32_t pinIndex) {
  if (!ctx || !index || index->stale) return;
  NetGrpData* grp = NetGrpFind(ctx, netNo);
  void* page = nullptr;
  for (int32_t i = 0; grp && !page && i < grp->count; ++i) page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
  const int32_t slot = page ? SigPageCount(ctx, page) - 1 : -1;
  const PinRef* r = page && slot >= 0 ? RefAt(page, slot) : nullptr;
  if (!Live(r) || !IsEqualPageNo(r->partPage, partPage) || r->pinIndex != pinIndex) {
    index->stale = true;  // note 3
    return;
  }
  index->Advance(ctx, page, slot + 1);
}

namespace {

// The pin reference of the picked part pin, as the assign-based lookup finds
// it; *isPin false when the entry is no part pin.
PinRef* PickedRef(DDMContext* ctx, PinRefIndex* index, const SelectObj* pin, int32_t entry, bool* isPin) {
  *isPin = false;
  if (!ctx || !pin || pin->grpNum < 1 || !pin->grp[0] || entry < 0 || entry >= pin->grp[0]->count) return nullptr;
  const SelectGrpData& e = pin->grp[0]->data[entry];
  void* page = SelEntryPage(ctx, &e);
  if (!page || DAM_GetPageCode(page) != kPageCodeSymPin) return nullptr;
  *isPin = true;
  return IsPagenoEmpty(e.ownerPageNo) ? nullptr : DDM_PinRefIndex_Find(ctx, index, e.ownerPageNo, e.index);
}

}  // namespace

uint32_t DDM_PinRefIndex_Status(DDMContext* ctx, PinRefIndex* index, const SelectObj* pin, int32_t entry) {
  bool isPin = false;
  const PinRef* ref = PickedRef(ctx, index, pin, entry, &isPin);
  return ref ? ref->status : 0;
}

int DDM_PinRefIndex_AddStatus(DDMContext* ctx, PinRefIndex* index, const SelectObj* pin, uint32_t bits,
                              int32_t entry) {
  bool isPin = false;
  PinRef* ref = PickedRef(ctx, index, pin, entry, &isPin);
  if (!isPin) return 0;
  if (ref) ref->status |= bits;
  return 1;
}
