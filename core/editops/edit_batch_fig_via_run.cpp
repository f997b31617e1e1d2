// Figure vias deleted or given back by a run, told to the other members.
#include "core/editops/edit_batch_fig_via_run.h"

#include "core/concurrent/member_client.h"

namespace {
void Report(int operation, const QNFigRec& via, bool withRecord) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeFigViaPage, 0, 0, via.elementNo, 0, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof via) : 0, withRecord ? &via : nullptr);
}
}  // namespace

void FigViaRunDeleted(const QNFigRec& via) { Report(kTzmcDelete, via, false); }

void FigViaRunChanged(const QNFigRec& via) { Report(kTzmcUpdate, via, true); }
