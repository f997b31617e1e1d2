// Texts a command holds over several steps of one edit (the box text move)
// as a kind of the edit batch (EditBatch::Kind<TextStepsKind>()): each text
// is held from the pick to the end with one lock and one unlock, each step's
// changes are told to the other members as the step ends, and the last step
// alone can be given back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/db/figures/text_record.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"

class QNT_API TextStepsKind : public EditBatchKind {
 public:
  // The text joins the hold: marked held, reported locked with its level,
  // repainted so on 'view' (null: none). False for a null text, one not on a
  // text page, or one held already.
  bool Hold(DDMContext* ctx, plat::Hwnd view, DataPH* page, TextRec* rec);

  size_t Count() const { return entries_.size(); }
  // The i-th held text as it stands now, with its page; null when its page
  // no longer holds it.
  TextRec* Record(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;

  // A step begins: each text's image and place kept, so that StepBack can
  // give the step back (the step before it can no longer be).
  void StepStart(DDMContext* ctx);
  // The i-th text now stands as 'copy', which a store put on another level
  // and registered: the held text is deleted and reported so (with the
  // value that asks the members to repaint it at once), the copy takes its
  // place in the hold and is reported locked. False when there is no such
  // text or the copy is no text.
  bool MovedTo(DDMContext* ctx, size_t i, DataPH* page, TextRec* copy);
  // The step ends: each text still on its record reported updated with it,
  // then the members' redraw request; what the texts covered before and
  // after the step repainted on 'view'.
  void StepEnd(DDMContext* ctx, plat::Hwnd view);
  // The last step given back, in the reverse order of the holds: a text
  // takes its image from the step's start and is reported updated with it;
  // a text moved to another level has its copy deleted (reported) and
  // stands again under its own number, reported updated with its record (its
  // lock ended with its delete: the end tells no unlock of it). The batch's
  // commit repaints what they covered. False when no step is kept.
  bool StepBack(DDMContext* ctx);

  bool Empty() const override { return entries_.empty(); }
  // Each held text let go: its marks cleared, reported unlocked; what the
  // texts cover now and what a step given back left joined to the area.
  // False: the command asks for the redraw request itself.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // The last step given back (StepBack), then the texts let go as Commit
  // lets them go.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Place {
    DAMPageNo page;
    int32_t index;
  };
  struct Entry {
    Place at;         // the text as it stands now
    Place stepAt;     // where it stood when the last step began
    TextRec stepImage;
    bool held;        // its lock is to be told let go
  };
  class Pages;
  TextRec* At(DDMContext* ctx, Place at, DataPH** page) const;
  std::vector<Entry> entries_;
  bool stepKept_ = false;
  EditBatchArea left_;  // what a step given back left
};
