// Placed parts a box marks for a command, as a kind of the edit batch
// (EditBatch::Kind<PartBoxKind>()). Each part is told whole to the other
// members as the box marks it (an update with its page and record, the mark
// in it), so that they see the box before the command holds its parts (the
// part kind, PartEditKind) or the selection tells them held. The mark is what
// the command keeps of the box: the kind holds no record, and its commit and
// take back tell and repaint nothing.
#pragma once
#include <cstddef>

#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"

class QNT_API PartBoxKind : public EditBatchKind {
 public:
  // The part's record (its record page) took the box's mark: told whole now.
  // False for a null page or one that holds no part record.
  bool Marked(const DataPH* part);
  // The parts told since the batch last ended.
  size_t Count() const { return marked_; }

  bool Empty() const override { return marked_ == 0; }
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  size_t marked_ = 0;
};
