// One edit of a command, made through one object: the records the edit
// touches, kept with their images from before it; their in-use marks and the
// lock reports to the other members; at the end either the change reports,
// the marks cleared and one repaint, or the images given back.
//
// A command keeps its batch between its steps (the records are held by page
// and index, never by pointer) and hands each step's design context to the
// calls. It keeps at most one batch open: the edit it can still take back.
// The batch takes figure lines and arcs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

class QNT_API EditBatch {
 public:
  // A batch repainting 'view' (none or null: the design is changed without
  // a view).
  EditBatch() = default;
  explicit EditBatch(plat::Hwnd view) : view_(view) {}

  // The record joins the batch: its image is kept, it is marked in use
  // (select on when asked, highlight on; its tapers follow), repainted so,
  // and reported locked twice, for the mark and for the hold, as the other
  // members expect of a picked figure line. False for a null record, a
  // record that is not a figure line or arc, or one the batch holds already.
  bool Touch(DDMContext* ctx, DataPH* page, QNFigRec* rec, int select);

  // The i-th touched record, about to be changed by a mutator: its image as
  // the members hold it (as the touch left it) is reported now, so that what
  // the mutator reports of the records it carries along (a line's tapers)
  // follows it, as it does when the mutator reports by itself. The record,
  // or null when its page no longer holds it.
  QNFigRec* Change(DDMContext* ctx, size_t i, DataPH** page = nullptr);

  // Ends the edit, for each touched record in the order of the touches: a
  // changed one is reported before (the marked image, unless Change did) and
  // after the change,
  // a deleted one is reported deleted (with its level); a live one gets its
  // in-use marks and its tapers' cleared and is reported unlocked. Then the
  // union of the records' rectangles before and after is repainted once. The
  // batch is empty afterwards. False when it held nothing.
  bool Commit(DDMContext* ctx);

  // Gives every touched record its image from before the touch back, in the
  // reverse order of the touches: a changed one is reported before and after
  // the restore; each, its tapers' marks cleared, is reported unlocked twice
  // (the mark and the hold). Then one repaint of the union of the records'
  // rectangles. Only touched records are given back: what a mutator changed
  // beside them (a moved line's tapers) stays. The batch is empty afterwards.
  // False when it held nothing.
  bool TakeBack(DDMContext* ctx);

  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  // The i-th touched record as it stands now, with its page; null when its
  // page no longer holds it.
  QNFigRec* Record(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;

 private:
  struct Entry {
    PdlElement at;
    QNFigRec before;  // as it was before the touch
    QNFigRec marked;  // as the touch left it
    bool changing;    // Change reported it before the change
  };
  plat::Hwnd view_ = nullptr;
  std::vector<Entry> entries_;
};
