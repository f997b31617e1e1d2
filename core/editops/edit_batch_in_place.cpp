// Records changed in place by a walk over the design, told through the edit
// batch (see edit_batch_in_place.h).
#include "core/editops/edit_batch_in_place.h"

bool InPlaceEditKind::Commit(DDMContext*, EditBatchArea&) {
  for (const Told& t : told_)
    TZMC_UpdateData(TZMC_GetClient(), t.operation, t.code, 0, 0, t.elementNo, 0, 0, 0, 0, nullptr);
  told_.clear();
  return false;
}

bool InPlaceEditKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }
