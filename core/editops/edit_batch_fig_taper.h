// Caught figure tapers in an edit batch (EditBatch::Kind<FigTaperFlagEditKind>()):
// the tapers a catch flagged in the design (DDM_FigTaperCatch_Flag and its
// box form) held while a deletion waits for its answer. The hold shows them
// in use and reports each locked; the end shows them as before, each
// reported released, and, when they were deleted, tells the members to
// delete the flagged tapers too.
#pragma once

#include "core/editops/edit_batch.h"

class QNT_API FigTaperFlagEditKind : public EditBatchKind {
 public:
  // The flagged tapers join the edit: highlighted, each reported locked, the
  // members asked to redraw. False for no context or when held already.
  bool Hold(DDMContext* ctx, plat::Hwnd view);
  // Their marks cleared now with their image erased (they are about to be
  // deleted), each reported released. False when not held or done already.
  bool UnmarkErasing(DDMContext* ctx);
  // The flagged tapers were deleted: the end tells the members so.
  void Gone() { gone_ = true; }

  bool Empty() const override { return !held_; }
  // The marks cleared unless done (each reported released), then the
  // deletion told; true when held (the release closes with the members'
  // redraw request).
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // The marks cleared unless done; a deletion cannot be taken back and is
  // not told again.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  bool End(DDMContext* ctx, bool tellGone);
  plat::Hwnd view_ = nullptr;
  bool held_ = false;
  bool unmarked_ = false;
  bool gone_ = false;
};
