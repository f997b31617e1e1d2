// Pins of placed parts in an edit batch: a kind of record of its own
// (EditBatch::Kind<PinEditKind>()). A pin figure record joins by its pin
// page and index: held (a pin a command picked: marked, its hold told to the
// other members) or only followed (a run over the design's pins that tells
// the members of the pins it changed and of no hold). The commit tells each
// changed pin with its record and lets the held ones go; a take back gives
// each its image from before. A pin whose mutator tells the members of its
// change itself (the via-number updates) is held so that only its hold is
// told by the kind: nothing is told twice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/editops/edit_batch.h"

class QNT_API PinEditKind : public EditBatchKind {
 public:
  // Who tells the members of a held pin's change: the kind at the commit, or
  // the mutator that makes it (the commit then tells the hold's end alone).
  enum class Told { kByKind, kByMutator };
  // The pin joins the edit, held: its image kept, highlighted (as the pin
  // picks have always shown theirs), repainted so on 'view' (null: none),
  // reported locked, then, when asked, the members' redraw request (a box of
  // pins is told by its locks alone). False for a null pin, one its page does
  // not hold, or a pin held already.
  bool Touch(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* pin, bool askRedraw = true,
             Told told = Told::kByKind);
  // The held pins marked in use as well, their change under way, and
  // repainted so on 'view'; their holds are told already.
  void MarkInUse(DDMContext* ctx, plat::Hwnd view);
  // The held pins' change shown while the edit stays open (a dialog that
  // changes its pin and stays up): what each covered before the edit and
  // covers now repainted on 'view' (null: none), and each drawn as it now is
  // at once, since the view waits for the command to draw the design again;
  // nothing is told, marked or ended.
  void ShowChanged(DDMContext* ctx, plat::Hwnd view) const;
  // The pin joins the edit without a hold: its image kept, neither marked
  // nor reported. False as for Touch.
  bool Follow(DDMContext* ctx, DataPH* page, QNFigRec* pin);

  size_t Count() const { return entries_.size(); }
  // The i-th pin as it stands now, with its page; null when its page no
  // longer holds it.
  QNFigRec* Pin(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;

  // A pin a box marked, told with its record as it stands: the members find
  // the box's pins by the mark it carries.
  static void TellMarked(const QNFigRec& pin);
  // The members asked to run the via-number update on the pins they found
  // marked (TellMarked) with the new via number: they reach the same result
  // as the box's all-or-nothing update here.
  static void TellBoxViaUpdate(int32_t newViaNo);

  bool Empty() const override { return entries_.empty(); }
  // In touch order: a pin that changed (its marks aside) reported updated
  // with its record, unless its mutator told it; a held one unmarked and
  // reported unlocked. What a
  // changed or held pin covers before and after is joined to the area. True
  // when a pin changed: the members redraw on the closing update.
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
    bool mutatorTells;  // its change told by its mutator
  };
  bool Join(DDMContext* ctx, DataPH* page, QNFigRec* pin, bool held, bool mutatorTells);
  // The pin's end: reported (updated when it differs from the image and
  // its mutator did not tell it, then unlocked when held), its area joined;
  // true when it changed.
  bool End(DDMContext* ctx, const Entry& e, QNFigRec* pin, EditBatchArea& area) const;
  std::vector<Entry> entries_;
};
