// Pin figure records named by selection entries (see the header).
#include "core/nets/pin_entry_via.h"

#include "core/db/store/record_bytes.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

int32_t DDM_GetViaViaTblNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const char* rec = ctx ? SelPinRec(ctx, SelEntry(sel, g, c), nullptr) : nullptr;
  // A stored number of 0 gives the same answer as a failure, so callers can't tell the two apart.
  return rec ? RecGet<int32_t>(rec, kPinRecViaNo) : 0;
}

int DDM_SetViaViaTblNo(DDMContext* ctx, const SelectObj* sel, int32_t viaNo, int16_t c) {
  // The group is fixed at 0; only the entry is chosen by the caller.
  char* rec = ctx ? SelPinRec(ctx, SelEntry(sel, 0, c), nullptr) : nullptr;
  if (!rec) return 0;
  RecPut<int32_t>(rec, kPinRecViaNo, viaNo);
  return 1;
}

char* DDM_GetPinAdr(DDMContext* ctx, const SelectGrp* grp, int32_t c, DataPH** header) {
  // The entry is addressed directly in the group's array, so c must be checked against its count
  // here.
  if (!ctx || !grp || c < 0 || c >= grp->count) return nullptr;
  void* page = nullptr;
  char* rec = SelPinRec(ctx, &grp->data[c], &page);
  if (rec && header) *header = DAM_GetPageHeader(page);
  return rec;
}
