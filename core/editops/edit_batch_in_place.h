// Records a walk over the design changed in place without holding them, in
// an edit batch (EditBatch::Kind<InPlaceEditKind>()): a placed part's name
// cut of its trailing blanks, a shape's height, a text without characters
// deleted. Nothing the view draws changes and no other member holds them, so
// they are neither marked nor locked: the commit tells each by its data code
// and element number, in the order the walk noted them, and repaints nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/editops/edit_batch.h"

class QNT_API InPlaceEditKind : public EditBatchKind {
 public:
  // The record of page code 'code' and number 'elementNo' changed in place:
  // told updated, without its record.
  void Updated(uint32_t code, int32_t elementNo) { told_.push_back({kTzmcUpdate, code, elementNo}); }
  // ... deleted in place (its deleted bit set): told deleted.
  void Deleted(uint32_t code, int32_t elementNo) { told_.push_back({kTzmcDelete, code, elementNo}); }

  bool Empty() const override { return told_.empty(); }
  // Each record told; no redraw request (nothing drawn changed).
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // The kind keeps no images: the changes stand and are told as a commit
  // tells them.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Told {
    int operation;
    uint32_t code;
    int32_t elementNo;
  };
  std::vector<Told> told_;
};
