/*
 * Fills the net identity of one selection entry in two stages: number and names from the owning
 * net group, then the physical net word from the entry's own record. The outputs are reset first,
 * so an early return leaves defined values.
 */
#include "core/select/net_sel_netno.h"

#include <cstring>

#include "core/nets/net_group.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"

namespace {

void CopyName(char* out, const char* field) {
  if (!out) return;
  // The scan is bounded, so a field with no terminator is cut at kNetNameBytes - 1 characters.
  const size_t n = strnlen(field, kNetNameBytes - 1);
  std::memcpy(out, field, n);
  out[n] = '\0';
}

}  // namespace

void DDM_NetSelDataNetno(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int32_t* net,
                         int32_t* netWord, char* name, char* name2) {
  *net = -1;
  *netWord = -1;
  if (name) name[0] = '\0';
  if (name2) name2[0] = '\0';
  const SelectGrpData* e = SelEntry(sel, g, c);
  const NetGrpData* grp = SelEntryNet(ctx, e);
  if (!grp) return;
  *net = grp->netNo;
  CopyName(name, grp->netName);
  CopyName(name2, grp->secondName);
  uint32_t code = 0;
  const void* rec = SelEntryRecord(ctx, e, &code);
  // Net and names stay filled here; only *netWord remains -1.
  if (!rec) return;
  if (code == kPageCodePinRef) *netWord = static_cast<const PinRef*>(rec)->physNet;
  else if (code == kPageCodeSigString) *netWord = static_cast<const SigStringData*>(rec)->physNet;
  else if (code == kPageCodeSigVia) *netWord = static_cast<const SigVia*>(rec)->physNet;
}
