/*
 * Answers questions about a picked part pin and changes its net slots. The pin functions first
 * resolve the entry through EntryPin; the net number and name then go on from the pin's first net
 * slot to the net group. The reference count differs: it works on the entry's page, not on a pin.
 */
#include "core/nets/sel_sym_pin.h"

#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

SymPin* EntryPin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  bool wrongKind = false;
  return ctx ? SelSymPin(ctx, SelEntry(sel, g, c), &wrongKind) : nullptr;
}

}  // namespace

int32_t DDM_Get_SelSymPinNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SymPin* pin = EntryPin(ctx, sel, g, c);
  if (!pin) return 0;
  const NetGrpData* grp = NetGroupOfPage(ctx, pin->netPages[0]);
  return grp ? grp->netNo : -1;
}

const char* DDM_Get_SelSymPinNetName(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SymPin* pin = EntryPin(ctx, sel, g, c);
  const NetGrpData* grp = pin ? NetGroupOfPage(ctx, pin->netPages[0]) : nullptr;
  return grp ? grp->netName : nullptr;
}

int DDM_Get_SelSymPinPos(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* pos) {
  const SymPin* pin = EntryPin(ctx, sel, g, c);
  if (!pin || !pos) return 0;
  *pos = FmtXY{pin->x, pin->y};
  return 1;
}

int DDM_Set_SelSymPinNetPage(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int32_t, DAMPageNo page) {
  SymPin* pin = EntryPin(ctx, sel, g, c);
  if (!pin) return 0;
  // The getters above read slot 0, so they follow the new page from the next call on.
  for (int32_t k = 0; k < kSymPinNetSlots; ++k) pin->netPages[k] = page;  // packed: by index
  return 1;
}

int32_t DDM_Get_SameNetNo_SymPin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SelectGrpData* e = ctx ? SelEntry(sel, g, c) : nullptr;
  void* page = e ? SelEntryPage(ctx, e) : nullptr;
  if (!page || DAM_GetPageCode(page) != kPageCodePinRef) return 0;
  int32_t live = 0;
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    const auto* ref = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
    // A slot of another kind ends the count, while a deleted reference is only passed over: live,
    // deleted, live, other kind gives 2.
    if (!ref || ref->kind != kSigKindPinRef) break;
    if (!(ref->status & kSigStsDeleted)) ++live;
  }
  return live;
}
