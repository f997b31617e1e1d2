// Figure vias a box marks for a command, as a kind of the edit batch
// (EditBatch::Kind<FigViaBoxKind>()). Each via is told whole to the other
// members as the box marks it (an update with its record under level 0, the
// mark in it), so that they see the box before the command holds what it
// marked in the batch (the figure taper's box of lines and vias). The mark
// is what the command keeps of the box: the kind holds no record, and its
// commit and take back tell and repaint nothing.
#pragma once
#include <cstddef>

#include "core/db/figures/figure_record.h"
#include "core/editops/edit_batch.h"

class QNT_API FigViaBoxKind : public EditBatchKind {
 public:
  // The via took the box's mark: told whole now. False for a record that is
  // no via.
  bool Marked(const QNFigRec& via);
  // The vias told since the batch last ended.
  size_t Count() const { return marked_; }

  bool Empty() const override { return marked_ == 0; }
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  size_t marked_ = 0;
};
