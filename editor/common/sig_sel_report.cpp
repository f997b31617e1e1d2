#include "editor/common/sig_sel_report.h"

#include "core/editops/edit_batch_sig.h"

// The reports are the edit batch's signal kind's own, so that a command that
// reports a list by itself and one that holds it in a batch tell the members
// the same.
int SigSelNotifyTzm(DDMContext* ctx, const SelectObj* sel, uint16_t kind) { return SigEditNotices(ctx, sel, kind); }

int SigSelUpdateTzm(DDMContext* ctx, const SelectObj* sel, uint16_t kind) {
  return SigEditRecords(ctx, sel, kind, true);
}
