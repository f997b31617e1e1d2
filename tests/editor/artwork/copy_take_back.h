// A copy pass taken back as the copy commands take theirs back: through an
// edit batch holding the pass's recorded way back.
#pragma once
#include "core/editops/edit_batch.h"
#include "editor/artwork/rot_copy_engine.h"

// Deletes every element holding the new-copy mark, each reported.
inline void TakeCopiesBack(DDMContext* ctx) {
  EditBatch pass;
  CopyRecordTakeBack(pass, nullptr);
  pass.TakeBack(ctx);
}
