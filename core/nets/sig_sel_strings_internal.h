// The selected signal strings of a selection list, for the temporary
// display and the string hiding.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_string.h"
#include "core/select/select_obj.h"

// The string an entry names when its net group and its page exist and the
// page is a string page; null otherwise.
SigStringData* SelEntryString(DDMContext* ctx, const SelectGrpData& e, NetGrpData** grp);

// Calls fn(entry, net group, string) for every entry of every group that
// names a string (entries marked as repeats passed over with skipRepeats).
template <typename Fn>
void ForEachSelString(DDMContext* ctx, const SelectObj* sel, bool skipRepeats, Fn fn) {
  for (int32_t g = 0; sel && g < sel->grpNum; ++g) {
    const SelectGrp* grp = sel->grp[g];
    for (int32_t c = 0; grp && c < grp->count; ++c) {
      const SelectGrpData& e = grp->data[c];
      if (skipRepeats && e.flags < 0) continue;
      NetGrpData* net = nullptr;
      if (SigStringData* s = SelEntryString(ctx, e, &net)) fn(e, net, s);
    }
  }
}
