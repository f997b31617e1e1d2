// Placed parts in an edit batch: a kind of record of its own
// (EditBatch::Kind<PartEditKind>()). A part joins by its record page: held
// (in use too when asked), its hold told to the other members, shown so.
// The commit lets each go, told once, and joins what the parts covered before
// and after to the batch's one repaint; a take back gives each part's record
// its image from before the touch.
#pragma once
#include <cstddef>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/editops/edit_batch.h"

class QNT_API PartEditKind : public EditBatchKind {
 public:
  // The part (its record page) joins the edit: its record's image kept, held
  // (in use as well when asked), its box repainted on 'view' (null: none),
  // reported locked with the in-use value in the report's mode. False for a
  // null page, a page that holds no part record, or a part held already.
  bool Touch(DDMContext* ctx, plat::Hwnd view, DataPH* part, int inUse);

  // The edit deleted the i-th part (the core's part delete, which tells the
  // members itself): the commit clears its marks without an unlock and closes
  // with the members' redraw request. False when there is no such entry.
  bool Deleted(size_t i);

  size_t Count() const { return entries_.size(); }
  // The i-th touched part's record page as it stands now; null when its page
  // is gone or holds no part record any more.
  DataPH* Part(DDMContext* ctx, size_t i) const;

  // The box the part covers on the view: its body's corners grown by half
  // the widest aperture, so the pads on its edges are repainted too.
  static DspRect Box(DDMContext* ctx, DataPH* part);

  bool Empty() const override { return entries_.empty(); }
  // In touch order: a live part unmarked and reported unlocked once; what
  // each covered at the touch and covers now joined to the area. True when a
  // part was deleted.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // In the reverse order: each part's record given its image from before the
  // touch (the pins and connections a core mutator moved with it are that
  // mutator's to give back), reported unlocked; a deleted one stays deleted
  // (it was told deleted) and closes with the members' redraw request.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Entry {
    DAMPageNo page;
    SymbolRec before;  // as it was before the touch
    DspRect box;       // what it covered at the touch
    bool deleted;
  };
  std::vector<Entry> entries_;
};
