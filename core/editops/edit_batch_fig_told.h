// Figure lines and vias a command holds and changes by their marks rather
// than as the batch's own records: a kind of the edit batch
// (EditBatch::Kind<FigToldKind>()). A record joins by its page and index,
// held (highlighted and told locked), only followed (its image kept), or
// both; what the members are told of its change is chosen at the join: the
// kind tells it with the record at the commit, or the mutator that makes it
// tells it itself (the figure via number updates) and the kind tells the
// hold alone. The commit lets every held record go first and then tells the
// changes, as the members expect of a run that renames or relocks records
// it held (the pin name update, the via lock).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/editops/edit_batch.h"

class QNT_API FigToldKind : public EditBatchKind {
 public:
  struct Told {
    bool hold;    // highlighted and told locked, told unlocked at the end
    bool change;  // its change told by the kind with its record
  };
  // The line, arc or via joins the edit as 'told' asks; a held one is
  // highlighted, repainted so on 'view' (null: none) and told locked. The
  // members' redraw request after a box of holds is the command's
  // (EditBatch_RedrawRequest). False for a null record, one that is no
  // line, arc or via, one its page does not hold, or one joined already.
  bool Touch(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, Told told);
  // The held records marked in use as well, their change under way, and
  // repainted so; their holds are told already.
  void MarkInUse(DDMContext* ctx, plat::Hwnd view);

  size_t Count() const { return entries_.size(); }
  // The i-th record as it stands now, with its page; null when its page no
  // longer holds it.
  QNFigRec* Record(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;

  bool Empty() const override { return entries_.empty(); }
  // Each held record unmarked and told unlocked, in touch order; then each
  // changed one whose change the kind tells, updated with its record. What
  // a held or changed record covers before and after joins the area. False:
  // nothing was deleted or added.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // In the reverse order: each record given its image (unmarked), told
  // updated with it when it had changed, a held one then told unlocked.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Entry {
    DAMPageNo page;
    int32_t index;
    QNFigRec before;
    Told told;
  };
  std::vector<Entry> entries_;
};
