// Walks of the netlist edit: net groups by name and the live pin references
// of a net group or of every net.
#pragma once
#include <cstdint>

#include "core/nets/net_walk_internal.h"
#include "core/nets/netlist_edit_names.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_store_internal.h"

// The first net group of the root's net list whose name compares equal, or
// null.
inline NetGrpData* EdtNetGroupByName(DDMContext* ctx, const char* name) {
  for (int32_t g = 0, nets = ctx ? NetListCount(ctx) : 0; g < nets; ++g)
    if (NetGrpData* grp = NetListGroup(ctx, g))
      if (DDM_EdtNetList_StrCmp(NetGrpNameText(grp->netName).c_str(), name) == 0) return grp;
  return nullptr;
}

// fn(page slot, record index, pin reference) for every live pin reference of
// the group in page order until fn returns true; true then.
template <typename Fn>
bool ForEachLivePinRefOf(DDMContext* ctx, const NetGrpData* grp, Fn fn) {
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
      auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
      if (!ref) break;
      if (!(ref->status & kSigStsDeleted) && fn(i, r, *ref)) return true;
    }
  }
  return false;
}

// fn(group, page slot, record index, pin reference) for every live pin
// reference of every net group until fn returns true; true then.
template <typename Fn>
bool ForEachLivePinRef(DDMContext* ctx, Fn fn) {
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (grp && ForEachLivePinRefOf(ctx, grp, [&](int32_t i, int32_t r, PinRef& ref) { return fn(*grp, i, r, ref); }))
      return true;
  }
  return false;
}
