/*
 * Collects reversing calls in the order recorded, then drops them at a commit or runs them from
 * the back, so that each finds the design as its own change left it.
 */
#include "core/editops/edit_batch_inverse.h"

#include <utility>

EditInverseKind::~EditInverseKind() = default;

void EditInverseKind::Record(Reverse reverse) {
  if (reverse) reverses_.push_back(std::move(reverse));
}

bool EditInverseKind::Commit(DDMContext*, EditBatchArea&) {
  reverses_.clear();
  return false;
}

bool EditInverseKind::TakeBack(DDMContext* ctx, EditBatchArea&) {
  // A reverse call may itself end batches: the list is taken first.
  std::vector<Reverse> calls = std::exchange(reverses_, {});
  // With A, B and C recorded, C runs first.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) (*it)(ctx);
  return false;
}

EditBatch EditInverseKept(DDMContext* ctx, EditInverseKind::Reverse reverse) {
  EditBatch batch;
  batch.Kind<EditInverseKind>().Record(std::move(reverse));
  batch.CommitKept(ctx);
  return batch;
}
