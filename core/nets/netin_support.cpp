/*
 * Prepares and cleans up the database around a net input. One group of functions walks all nets or
 * parts and clears the marks or file indices a run leaves; another copies the signal-line settings
 * of the nets into a heap table that the caller owns. The status functions start from a picked
 * part pin, find the part by its assign name, and then read or extend the status of the matching
 * pin reference.
 */
#include "core/nets/netin_support.h"

#include <string>

#include "core/base/heap/heap.h"
#include "core/nets/counted_block_internal.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// fn(pin reference) for every record of every pin-reference page of every
// net group, deleted ones included; the number of records.
template <typename Fn>
int32_t EveryPinRef(DDMContext* ctx, Fn fn) {
  int32_t n = 0;
  for (int32_t g = 0, nets = ctx ? NetListCount(ctx) : 0; g < nets; ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
      for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r)
        if (auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r))) {
          fn(*ref);
          ++n;
        }
    }
  }
  return n;
}

// The live pin reference of the picked part pin of the named part, or null;
// *isPin false when the entry is no part pin.
PinRef* PickedRef(DDMContext* ctx, const char* assign, const SelectObj* pin, int32_t entry, bool* isPin) {
  *isPin = false;
  if (!ctx || !pin || pin->grpNum < 1 || !pin->grp[0] || entry < 0 || entry >= pin->grp[0]->count) return nullptr;
  const SelectGrpData& e = pin->grp[0]->data[entry];
  void* page = SelEntryPage(ctx, &e);
  if (!page || DAM_GetPageCode(page) != kPageCodeSymPin) return nullptr;
  *isPin = true;
  // The part comes from the assign name, not from the page that was picked. The picked entry only
  // proves that it is a part pin and supplies the pin index, which is then applied to the named
  // part.
  SelectObj* part = DDM_GetSymSelFromAssign(ctx, assign);
  if (!part) return nullptr;
  // The page number is copied out before the selection is freed, since the lookup below still
  // needs it.
  const DAMPageNo partPage = part->grp[0]->count > 0 ? part->grp[0]->data[0].pageNo : DAMPageNo{};
  DDM_SelectObjFree(ctx, part);
  return IsPagenoEmpty(partPage) ? nullptr : DDM_GetPinRefRec(ctx, partPage, e.index);
}

}  // namespace

// Every live part is cleared, whether or not an earlier one had pins.
int32_t DDM_AllSymPinReadChkStsClear(DDMContext* ctx) { return DDM_AllSymPinStsClear(ctx, kSymPinReadCheck); }

int32_t DDM_AllSymPinNetinStsClear(DDMContext* ctx) { return DDM_AllSymPinStsClear(ctx, kSymPinNetinMarks); }

int32_t DDM_AllPinRefNetinStsClear(DDMContext* ctx) {
  // The mask covers bits 18, 19, 28 and 29. Bit 19 is the mark the rats creation looks for, so
  // after this call it finds no net with pins to chain.
  return EveryPinRef(ctx, [](PinRef& ref) { ref.status &= ~kPinRefAllNetinMarks; });
}

int32_t DDM_NetinPinRefFileIdxClear(DDMContext* ctx) {
  return EveryPinRef(ctx, [](PinRef& ref) { ref.netinFileIdx = 0; });
}

NetinSigLinTbl* DDM_Netin_GetSigLinTbl(DDMContext* ctx, plat::Hwnd owner) {
  NetinSigLinTbl* table = nullptr;
  for (int32_t g = 0, nets = ctx ? NetListCount(ctx) : 0; g < nets; ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    // The table stays null until the first net is appended, which is why a design without nets
    // gives null.
    NetinSigLinEntry* e = CountedBlockAppend<NetinSigLinEntry>(table, owner, "DDM_Netin_GetSigLinTbl");
    if (!e) {
      // A failed append gives up the entries gathered so far, so the caller gets a full table or
      // none.
      MemFree(owner, table, "DDM_Netin_GetSigLinTbl");
      return nullptr;
    }
    // The blanks are cut before the copy: a name held as "VCC  " is stored as "VCC".
    std::string name = NetGrpNameText(grp->netName);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    NetNameCopy(e->netName, sizeof e->netName, name.c_str());
    e->ratsLevel = grp->ratsLevel;
    e->ratsLineNo = grp->ratsLineNo;
    e->routeLineNo = grp->routeLineNo;
    e->ruleNo = grp->ruleNo;
  }
  return table;
}

// A result of 0 can mean a missing reference or one whose status has no bits set; the two cannot
// be told apart here.
uint32_t DDM_GetPinRefSts(DDMContext* ctx, const char* assign, const SelectObj* pin, int32_t entry) {
  bool isPin = false;
  const PinRef* ref = PickedRef(ctx, assign, pin, entry, &isPin);
  return ref ? ref->status : 0;
}

int DDM_SetPinRefSts(DDMContext* ctx, const char* assign, const SelectObj* pin, uint32_t bits, int32_t entry) {
  bool isPin = false;
  PinRef* ref = PickedRef(ctx, assign, pin, entry, &isPin);
  // The flag separates two cases that both give a null reference: an entry that is no part pin
  // fails, while a part pin without a live reference counts as done.
  if (!isPin) return 0;
  if (ref) ref->status |= bits;
  return 1;
}
