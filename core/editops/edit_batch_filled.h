// Placeholders a run stored deleted and then filled in place (a dimension's
// or a leader's lines and text), as a kind of the edit batch
// (EditBatch::Kind<FilledKind>()). The store told each placeholder
// registered; the fill itself tells nothing. The commit tells each filled
// record updated with its record and its page's level, in the order they
// joined, so that the members hold what the placeholder became. The records
// themselves join the batch as stored (EditBatch::Added), which repaints
// them and closes the edit with the members' redraw request.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/editops/edit_batch.h"

class QNT_API FilledKind : public EditBatchKind {
 public:
  // The filled line or arc, or text, joins: told at the commit. False for a
  // null record, one its page does not hold or one that is no line, arc or
  // text.
  bool Filled(DDMContext* ctx, DataPH* page, const QNFigRec* line);
  bool Filled(DDMContext* ctx, DataPH* page, const TextRec* text);

  bool Empty() const override { return entries_.empty(); }
  // Each filled record still on its page told updated with it; nothing
  // repainted (the stored records' entries repaint them). False: the kind
  // deleted or added nothing.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // The fills are the run's, given back by deleting the stored records:
  // nothing told.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Entry {
    DAMPageNo page;
    int32_t index;
    bool text;
  };
  bool Join(DDMContext* ctx, DataPH* page, const void* rec, size_t bytes, bool text);
  std::vector<Entry> entries_;
};
