// Removing a net left without partner (see the header).
//
// NOTES ON THE DESIGN
// (1) The pin-reference page is read through the pick's page number after
//     the net group is gone: deleting the group's pages does not touch it.
// (2) The page is deleted last, when no pin and no net names it any more;
//     left alone it would stay in the store without an owner.
#include "core/nets/direct_edit_net.h"

#include <cstring>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_entry_set.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_maintenance_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_net_edit.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

int NetGrpDeleteDataPages(DDMContext* ctx, NetGrpData* grp) {
  return ctx && grp ? DDM_NetGrpDeleteSigPages(ctx, grp) : 0;
}

int NetGrpDeleteByNo(DDMContext* ctx, int32_t netNo) {
  if (!ctx) return 0;
  for (int32_t i = 0, n = NetListCount(ctx); i < n; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    // An emptied slot stays in the list, so a missing group is skipped and does not end the
    // search.
    if (!grp || grp->netNo != netNo) continue;
    // The data pages go first because they are reached through the group, whose own page is
    // deleted next. The slot is emptied only after both succeeded, so a failure leaves it still
    // naming the group.
    if (!NetGrpDeleteDataPages(ctx, grp)) return 0;
    const DAMPageNo no = DDM_PCBInf_GetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, i);
    if (!DAM_DeletePage(ctx->dam, no)) return 0;
    // The slot is cleared in place and not taken out, which keeps the list indexes of the other
    // nets unchanged.
    DDM_PCBInf_SetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, i, MakeDAMPageNo(0, 0));
    return 1;
  }
  return 1;
}

int DDM_DirectEditNetRemove(DDMContext* ctx, const SelectObj* pin, char* partner) {
  if (partner) partner[0] = '\0';
  const SelectGrpData* refEntry = ctx ? SelEntry(pin, 0, 2) : nullptr;
  uint32_t code = 0;
  auto* own = refEntry ? static_cast<PinRef*>(SelEntryRecord(ctx, refEntry, &code)) : nullptr;
  if (!own || code != kPageCodePinRef) return 0;
  // Page number, slot, name and net number are all taken before anything is deleted or cleared, as
  // the steps below rely on them after the pick has lost its net.
  const DAMPageNo refPage = refEntry->pageNo;
  const int32_t ownSlot = refEntry->index;
  char ownName[kAssPinNameBytes] = {};
  dDM_GetAssPinName(ctx, *own, ownName);
  const int32_t net = DDM_Get_SelSymPinNetNo(ctx, pin, 0, 0);

  if (!NetGrpDeleteByNo(ctx, net)) return 0;
  auto* sel = const_cast<SelectObj*>(pin);
  // The picked pin is cleared here through the selection; the loop below clears the other pins
  // through their references, and so only marks the picked one's reference.
  DDM_Set_SelSymPinNetPage(ctx, sel, 0, 0, 0, MakeDAMPageNo(0, 0));
  DDM_SetPinQnLGNet(ctx, sel, 0, 1, -1);
  void* page = DAM_GetPage(ctx->dam, refPage);
  if (!page) return 0;
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
    // The first slot that is not a pin reference ends the walk, while a deleted reference is
    // merely skipped.
    if (!ref || ref->kind != kSigKindPinRef) break;
    if (r == ownSlot) {
      ref->status |= kSigStsDeleted;
      continue;
    }
    if (ref->status & kSigStsDeleted) continue;
    char name[kAssPinNameBytes] = {};
    dDM_GetAssPinName(ctx, *ref, name);
    // A reference with the picked pin's own assigned name does not count as a partner: its pin is
    // left alone and its name is not handed out.
    if (std::strncmp(name, ownName, sizeof name) == 0) continue;
    ref->status |= kSigStsDeleted;
    if (auto* fig = reinterpret_cast<QNFigRec*>(DDM_GetQnPin_FromPinRef(ctx, ref, nullptr, nullptr))) fig->lgNet = -1;
    auto* part = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, ref->partPage));
    // The page code is checked before the page is used as a part, so a reference to some other
    // kind of page changes no pin links.
    void* pins = part && DAM_GetPageCode(part) == kPageCodeSymPlace ? DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin)
                                                                     : nullptr;
    // The figure page is only a condition here: its content is not read, but without it the part
    // pin keeps its links.
    void* figs = part && pins ? DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure) : nullptr;
    if (figs)
      if (SymPin* p = SymPinAt(pins, ref->pinIndex))
        for (int32_t k = 0; k < kSymPinNetSlots; ++k) p->netPages[k] = MakeDAMPageNo(0, 0);  // packed: by index
    // Each partner overwrites the one before. With the picked pin A in slot 0, B in slot 1, a
    // deleted reference in slot 2 and C in slot 3, the caller gets C.
    if (partner) std::memcpy(partner, name, sizeof name);
  }
  return DAM_DeletePage(ctx->dam, refPage) ? 1 : 0;
}
