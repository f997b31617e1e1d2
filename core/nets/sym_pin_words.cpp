// The net and status words of part pins (SymPin) and pin figure records,
// reached through the selection entry that names the pin.
#include <cstring>

#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

// The public functions resolve a selection entry to one record inside its page and read or change
// it in place. SymPin functions go through SelSymPin and keep logical nets as page numbers of net
// pages, while pin figure functions go through PinRec and keep plain net numbers. When no record
// resolves, net getters give -1 and setters give 0, apart from the early exit of
// DDM_SetSymPinLGNet.
bool SlotOk(int32_t slot) { return slot >= 0 && slot < kSymPinNetSlots; }

// The page code is checked before the cast, so a number leading to another kind of page gives
// null.
const NetGrpData* NetOfPage(DDMContext* ctx, DAMPageNo no) {
  if (IsPagenoEmpty(no)) return nullptr;
  void* page = DAM_GetPage(ctx->dam, no);
  return page && DAM_GetPageCode(page) == kPageCodeNetGroup ? static_cast<const NetGrpData*>(page) : nullptr;
}

SymPin* FirstPin(DDMContext* ctx, SelectObj* sel) {
  bool wrongKind = false;
  return ctx ? SelSymPin(ctx, SelEntry(sel, 0, 0), &wrongKind) : nullptr;
}

char* PinRec(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c, void** page = nullptr) {
  return ctx ? SelPinRec(ctx, SelEntry(sel, g, c), page) : nullptr;
}

}  // namespace

int32_t DDM_GetSymPinLGNet(DDMContext* ctx, SelectObj* sel, int32_t slot, int16_t c) {
  bool wrongKind = false;
  SymPin* pin = ctx && SlotOk(slot) ? SelSymPin(ctx, SelEntry(sel, 0, c), &wrongKind) : nullptr;
  const NetGrpData* net = pin ? NetOfPage(ctx, pin->netPages[slot]) : nullptr;
  return net ? net->netNo : -1;
}

int DDM_SetSymPinLGNet(DDMContext* ctx, SelectObj* sel, int32_t slot, int32_t netNo, const char* name,
                       const char* name2, int flag, int32_t value, int16_t c) {
  // -1 is what the getter gives for no net; here it leaves the slot as it was and counts as
  // success.
  if (netNo == -1) return 1;
  const SelectGrpData* e = SelEntry(sel, 0, c);
  if (!ctx || !e || !SlotOk(slot)) return 0;
  PinRef ref;
  DDM_MakeFmtPinRef(&ref, ctx, e->ownerPageNo, e->index, -1);
  if (flag == 0) {
    ref.netinFileIdx = value;
    ref.status |= kPinRefNetinMarks;
  }
  DDM_RegistorPinRef(ctx, &ref, netNo, name ? name : "", name2 ? name2 : "");
  bool wrongKind = false;
  // Resolved after the registration, so a 0 from here does not mean that nothing was registered.
  SymPin* pin = SelSymPin(ctx, e, &wrongKind);
  if (!pin) return 0;
  const NetGrpData* net = NetGrpFind(ctx, netNo);
  // A net that cannot be found replaces the old one with page number 0, 0, and the call still
  // returns 1.
  pin->netPages[slot] = net ? DAM_GetPageNo(ctx->dam, net) : MakeDAMPageNo(0, 0);
  return 1;
}

int DDM_SelPindefDataNetno(DDMContext* ctx, SelectObj* sel, int32_t, int32_t, int32_t* netNo, int32_t* physNet,
                           char* name, char* name2) {
  // Outputs get their defaults first, so each return leaves them defined.
  if (netNo) *netNo = -1;
  if (physNet) *physNet = -1;
  if (name) name[0] = '\0';
  if (name2) name2[0] = '\0';
  const SelectGrpData* e = SelEntry(sel, 0, 0);
  if (!ctx || !e) return 0;
  bool wrongKind = false;
  SymPin* pin = SelSymPin(ctx, e, &wrongKind);
  // -1 tells a page of another kind apart from 0, where no pin or net was found.
  if (wrongKind) return -1;
  const NetGrpData* net = pin ? NetOfPage(ctx, pin->netPages[0]) : nullptr;
  // Without a net in slot 0, physNet stays -1 even if the pin holds one.
  if (!net) return 0;
  if (netNo) *netNo = net->netNo;
  if (physNet) *physNet = pin->physNet;
  // The whole field is copied, so the caller's buffer must be at least as large as netName.
  if (name) std::memcpy(name, net->netName, sizeof net->netName);
  if (name2) std::memcpy(name2, net->secondName, sizeof net->secondName);
  return 1;
}

int32_t DDM_GetPinQnLGNet(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c) {
  char* rec = PinRec(ctx, sel, g, c);
  return rec ? RecGet<int32_t>(rec, kPinRecLogNet) : -1;
}

// Writes the entry's record, then gives the same value to undeleted records of that name on the
// page of entry (0, 0).
int DDM_SetPinQnLGNet(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c, int32_t value) {
  char* rec = PinRec(ctx, sel, g, c);
  if (!rec) return 0;
  RecPut<int32_t>(rec, kPinRecLogNet, value);
  // The field is 38 - 24 = 14 bytes; strncmp gets the same bound, so a name without a NUL is not
  // read past it.
  char name[kPinRecPhysNet - kPinRecName];
  std::memcpy(name, rec + kPinRecName, sizeof name);
  void* page = nullptr;
  if (!PinRec(ctx, sel, 0, 0, &page)) return 1;
  for (int32_t i = 0; char* other = PinRecAt(ctx, page, i); ++i) {
    if (RecGet<uint32_t>(other, kPinRecStatus) & kPinRecDeleted) continue;
    if (strncmp(other + kPinRecName, name, sizeof name) == 0) RecPut<int32_t>(other, kPinRecLogNet, value);
  }
  return 1;
}

int32_t DDM_GetPinQnPHNet(DDMContext* ctx, SelectObj* sel) {
  char* rec = PinRec(ctx, sel, 0, 0);
  return rec ? RecGet<int32_t>(rec, kPinRecPhysNet) : -1;
}

// Unlike the logical net, the value is not spread to records of the same name.
int DDM_SetPinQnPHNet(DDMContext* ctx, SelectObj* sel, int32_t value) {
  char* rec = PinRec(ctx, sel, 0, 0);
  if (!rec) return 0;
  RecPut<int32_t>(rec, kPinRecPhysNet, value);
  return 1;
}

uint32_t DDM_GetSymPinSts(DDMContext* ctx, SelectObj* sel) {
  SymPin* pin = FirstPin(ctx, sel);
  return pin ? pin->status : 0;
}

int DDM_SetSymPinSts(DDMContext* ctx, SelectObj* sel, uint32_t bits) {
  SymPin* pin = FirstPin(ctx, sel);
  if (!pin) return 0;
  pin->status |= bits;
  return 1;
}

// Changes the status despite its name; the result is success, not the bits.
int DDM_GetSymPinStsClear(DDMContext* ctx, SelectObj* sel, uint32_t bits) {
  SymPin* pin = FirstPin(ctx, sel);
  if (!pin) return 0;
  pin->status &= ~bits;
  return 1;
}

int DDM_SetPinQnSts(DDMContext* ctx, SelectObj* sel, uint32_t bits, int16_t c) {
  char* rec = PinRec(ctx, sel, 0, c);
  if (!rec) return 0;
  RecPut<uint32_t>(rec, kPinRecStatus, RecGet<uint32_t>(rec, kPinRecStatus) | bits);
  return 1;
}

int DDM_PinQnStsClear(DDMContext* ctx, SelectObj* sel, uint32_t bits) {
  char* rec = PinRec(ctx, sel, 0, 0);
  if (!rec) return 0;
  RecPut<uint32_t>(rec, kPinRecStatus, RecGet<uint32_t>(rec, kPinRecStatus) & ~bits);
  return 1;
}
