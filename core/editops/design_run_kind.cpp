// A whole-design run as a kind of the edit batch.
#include "core/editops/design_run_kind.h"

bool DesignRunKind::Commit(DDMContext*, EditBatchArea&) {
  const bool redraw = redraw_;
  ran_ = redraw_ = false;
  return redraw;
}

// The run's records were reported as its core calls stored them; what is
// left is the batch's repaint and, when asked, the redraw request.
bool DesignRunKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }

void DesignRun_End(DDMContext* ctx, plat::Hwnd view, bool redraw) {
  EditBatch batch(view);
  batch.Kind<DesignRunKind>().Ran(redraw);
  batch.RepaintWhole();
  batch.Commit(ctx);
}
