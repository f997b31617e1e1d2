// Pins of placed parts in an edit batch: a kind of record of its own
// (EditBatch::Kind<PinEditKind>()). A pin figure record joins by its pin
// page and index: held (a pin a command picked: marked, its hold told to the
// other members) or only followed (a run over the design's pins that tells
// the members of the pins it changed and of no hold). The commit tells each
// changed pin with its record and lets the held ones go; a take back gives
// each its image from before.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/editops/edit_batch.h"

class QNT_API PinEditKind : public EditBatchKind {
 public:
  // The pin joins the edit, held: its image kept, highlighted (as the pin
  // picks have always shown theirs), repainted so on 'view' (null: none),
  // reported locked, then, when asked, the members' redraw request (a box of
  // pins is told by its locks alone). False for a null pin, one its page does
  // not hold, or a pin held already.
  bool Touch(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* pin, bool askRedraw = true);
  // The pin joins the edit without a hold: its image kept, neither marked
  // nor reported. False as for Touch.
  bool Follow(DDMContext* ctx, DataPH* page, QNFigRec* pin);

  size_t Count() const { return entries_.size(); }
  // The i-th pin as it stands now, with its page; null when its page no
  // longer holds it.
  QNFigRec* Pin(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;

  bool Empty() const override { return entries_.empty(); }
  // In touch order: a pin that changed (its marks aside) reported updated
  // with its record; a held one unmarked and reported unlocked. What a
  // changed or held pin covers before and after is joined to the area. True
  // when a pin was reported changed: the members redraw on the closing
  // update.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // In the reverse order: each pin given its image from before (unmarked),
  // reported updated with it when it had changed; a held one reported
  // unlocked. True as for Commit.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Entry {
    DAMPageNo page;
    int32_t index;
    QNFigRec before;  // as it was before the touch
    bool held;
  };
  bool Join(DDMContext* ctx, DataPH* page, QNFigRec* pin, bool held);
  // The pin's end: reported (updated when it differs from the image, then
  // unlocked when held), its area joined; true when it was reported changed.
  bool End(DDMContext* ctx, const Entry& e, QNFigRec* pin, EditBatchArea& area) const;
  std::vector<Entry> entries_;
};
