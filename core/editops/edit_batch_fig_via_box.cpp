// Figure vias a box marks, as a kind of the edit batch.
#include "core/editops/edit_batch_fig_via_box.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record_kinds.h"

bool FigViaBoxKind::Marked(const QNFigRec& via) {
  if (!FigIsVia(via)) return false;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeFigViaPage, 0, 0, via.elementNo, 0, 0, 0,
                  static_cast<int32_t>(sizeof via), &via);
  ++marked_;
  return true;
}

// The box was told as it marked; the marks stay the command's.
bool FigViaBoxKind::Commit(DDMContext*, EditBatchArea&) {
  marked_ = 0;
  return false;
}

bool FigViaBoxKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }
