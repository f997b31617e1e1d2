// Changes the batch keeps no image of (records moved, copied or deleted by
// their marks over the whole design, signal strings that change size): the
// edit records, as it makes each change, the call that reverses it, and a
// take back runs those calls, newest first. The calls tell the members and
// repaint what they reverse themselves, as the change did.
//
// A kept commit (EditBatch::CommitKept) keeps them, so that the command's
// later take back reverses the edit whole; a plain commit forgets them.
#pragma once
#include <functional>
#include <vector>

#include "core/editops/edit_batch.h"

class QNT_API EditInverseKind : public EditBatchKind {
 public:
  using Reverse = std::function<void(DDMContext*)>;
  ~EditInverseKind() override;

  // The call that reverses the change just made (a null call is ignored).
  void Record(Reverse reverse);

  bool Empty() const override { return reverses_.empty(); }
  // Forgets the calls: the change stands.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // Runs the calls, newest first, and forgets them.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;
  bool KeepForTakeBack() override { return true; }

 private:
  std::vector<Reverse> reverses_;
};

// A batch holding only 'reverse', committed kept: the command's later
// TakeBack runs it. For an edit that tells the members itself and keeps
// nothing else to give back.
QNT_API EditBatch EditInverseKept(DDMContext* ctx, EditInverseKind::Reverse reverse);
