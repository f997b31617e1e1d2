// One edit of a command, made through one object: the records the edit
// touches, kept with their images from before it; their in-use marks and the
// lock reports to the other members; at the end either the change reports,
// the marks cleared and one repaint, or the images given back.
//
// A command keeps its batch between its steps (the records are held by page
// and index, never by pointer) and hands each step's design context to the
// calls. It keeps at most one batch open: the edit it can still take back.
// The batch takes figure lines and arcs, with each the tapers it carries,
// figure vias and texts itself; other kinds of record (signal data, parts,
// planes) join it through a kind of their own (EditBatchKind), kept in their
// own module, so that one batch ends an edit that touched several kinds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// What an edit repaints, in design units: the union of the rectangles its
// records covered before and after it.
class QNT_API EditBatchArea {
 public:
  void Join(const DspRect& b);
  // What a text covers: its corners grown by half its strokes' width.
  void JoinText(DDMContext* ctx, const TextRec& t);
  bool Any() const { return any_; }
  const DspRect& Rect() const { return r_; }
  // One invalidation of the view: the union, or the whole view when asked
  // (or when the display cannot take a part).
  void Invalidate(plat::Hwnd view, bool whole) const;

 private:
  bool any_ = false;
  DspRect r_{};
};

// A kind of record the batch takes through a module of its own. The batch
// makes one of each kind on first use (EditBatch::Kind<K>()) and ends them
// after its own records, in the order they were first used; a take back ends
// them first, in the reverse order.
class QNT_API EditBatchKind {
 public:
  virtual ~EditBatchKind();
  virtual bool Empty() const = 0;
  // The kind's part of Commit: its reports sent in touch order, its in-use
  // marks cleared, what it repaints joined to 'area'. True when it deleted
  // or added a record: the edit then closes with the members' redraw request.
  virtual bool Commit(DDMContext* ctx, EditBatchArea& area) = 0;
  // The kind's part of TakeBack: its images given back and their reports, in
  // the reverse order of its touches; what it repaints joined to 'area'.
  // True when the members' redraw request must close it.
  virtual bool TakeBack(DDMContext* ctx, EditBatchArea& area) = 0;
  // The kind's part of CommitKept: true when it keeps what it holds for the
  // later TakeBack (its Commit is then not called); false, it ends as Commit
  // ends it.
  virtual bool KeepForTakeBack() { return false; }
};

// The sink of the core mutators an edit calls: what they tell goes to the
// members at once, in the order they tell it (the edit tells its holds
// around it); what they show is kept for the edit's one repaint.
class QNT_API EditBatchSink : public EditSink {
 public:
  void Changing(const EditNote& before) override;
  void Changed(const EditNote& now) override;
  void Deleted(const EditNote& gone) override;
  void Added(const EditNote& added) override;
  void Held(const EditNote& n, bool held) override;
  void Redraw() override;
  void Shown(const EditBox& box, const std::function<void(plat::Hwnd)>& draw) override;
  // What was shown so far joined to the area, and forgotten.
  void JoinShown(EditBatchArea& area);

 protected:
  EditBatchArea shown_;
};

// The batch is the sink of the mutators its edit calls.
class QNT_API EditBatch : public EditBatchSink {
 public:
  // A batch repainting 'view' (none or null: the design is changed without
  // a view).
  EditBatch();
  explicit EditBatch(plat::Hwnd view);
  // A batch moved from is left empty (it holds nothing and ends nothing).
  EditBatch(EditBatch&& other) noexcept;
  EditBatch& operator=(EditBatch&& other) noexcept;
  EditBatch(const EditBatch&) = delete;
  EditBatch& operator=(const EditBatch&) = delete;
  ~EditBatch() override;

  // Takes back every batch that still holds an edit (one neither committed
  // nor taken back; a kept commit has ended), newest first: the command
  // engine's reset calls it before it drops the runs that keep them, so
  // that no record stays marked, locked for the members or half changed.
  // How many were taken back.
  static int TakeBackOpen(DDMContext* ctx);

  // The record joins the batch: its image and its tapers' are kept, it is
  // marked in use (select on when asked, highlight on; its tapers follow), repainted so,
  // and reported as the other members expect of a picked record: a figure
  // line or arc locked twice, for the mark and for the hold; a via locked
  // once (not when another designer holds it), then their redraw request.
  // False for a null record, a record that is not a figure line, arc or via,
  // or one the batch holds already.
  bool Touch(DDMContext* ctx, DataPH* page, QNFigRec* rec, int select);

  // How a touched line or arc is held: picked (two locks, above), or only
  // marked, as the pick lists of the corner commands hold theirs: the marking's
  // one lock, one unlock when let go, and deleted without a second mark.
  enum class Hold { kPicked, kMarked };
  bool Touch(DDMContext* ctx, DataPH* page, QNFigRec* rec, int select, Hold hold);

  // A line, arc or via the edit changes or deletes without holding it (the
  // neighbour a removed corner cut gives its length back to, the end via a
  // layer change deletes): its image is kept, it is neither marked nor
  // reported locked. Commit reports it deleted when it was, else updated with
  // its record once when it changed; TakeBack gives the image back and
  // reports it updated with it. False as for Touch.
  bool Follow(DDMContext* ctx, DataPH* page, QNFigRec* rec);

  // Ends the i-th entry now as Commit would end it (its reports sent now),
  // so that an edit of many records reports each as it goes. Commit reports
  // it no more but still repaints it. False when there is no such entry, it
  // is a text or it is ended already.
  bool Settle(DDMContext* ctx, size_t i);

  // The edit closes with the members' redraw request even when it deleted
  // and added nothing; a take back too.
  void AskRedraw() { redraw_ = true; }

  // A line, arc or via the edit stored anew: the store reported it
  // registered, so Commit reports nothing of it but closes with the members' redraw
  // request, and repaints where it lies; TakeBack deletes it again with its
  // tapers (reported deleted). False as for Touch.
  bool Added(DDMContext* ctx, DataPH* page, QNFigRec* rec);

  // A text joins the batch: its image is kept, it is marked in use (select
  // on when asked, highlight on), repainted so, and reported locked once
  // with its level. Its changes are made on TextRecord and found by the
  // commit. Let go, it is reported unlocked once. False for a null record,
  // one that is not on a text page, or one the batch holds already.
  bool Touch(DDMContext* ctx, DataPH* page, TextRec* rec, int select);
  // A text the edit stored anew (the store reported it registered): as
  // Added for a line, TakeBack deletes it again (reported deleted).
  bool Added(DDMContext* ctx, DataPH* page, TextRec* rec);
  // Deletes the i-th touched text: its deleted bit set, the delete
  // reported now with its level. TakeBack restores it and reports it
  // updated with its record. The text, or null when the entry is no text,
  // its page no longer holds it or it was deleted already.
  TextRec* DeleteText(DDMContext* ctx, size_t i);

  // How the members are told of a text's hold, as the single-text commands
  // tell theirs: the first value of its hold, let-go and delete reports (1
  // asks them to repaint the text at once), and their redraw request right
  // after its hold.
  struct TextTold {
    int32_t repaint = 0;
    bool redrawOnHold = false;
  };
  bool Touch(DDMContext* ctx, DataPH* page, TextRec* rec, int select, TextTold told);

  // The i-th touched record, about to be changed by a mutator: its image as
  // the members hold it (as the touch left it) is reported now, so that what
  // the mutator reports of the records it carries along (a line's tapers)
  // follows it, as it does when the mutator reports by itself. The record,
  // or null when its page no longer holds it.
  QNFigRec* Change(DDMContext* ctx, size_t i, DataPH** page = nullptr);

  // Deletes the i-th touched record with its tapers: a line or arc marked
  // in use once more (highlight on, select off; the marking reports a lock),
  // its deleted bit set, the delete reported now, a line's after its
  // tapers', an arc's before; a via reported deleted. Commit reports it no
  // more. The record, or null when its page no longer holds it or it was
  // deleted already.
  QNFigRec* Delete(DDMContext* ctx, size_t i);

  // Ends the edit, for each touched record in the order of the touches: a
  // changed one is reported before (the marked image, unless Change did) and
  // after the change, a deleted one is reported deleted (with its level)
  // unless Delete did; a live one gets its in-use marks and its tapers'
  // cleared and is reported unlocked (once). A changed text is reported
  // once, updated with its record and level, before its unlock. An edit that
  // deleted or added a record closes with the members' redraw request (an
  // update of data code 0). Then the union of the records' rectangles before
  // and after, and of the areas mutators showed the batch as its sink, is
  // repainted once. Every touched record ends without its in-use marks. The
  // batch is empty afterwards. False when it held nothing and was shown
  // nothing.
  bool Commit(DDMContext* ctx);

  // Ends the edit as Commit does and keeps it as the command's last step,
  // so that a later TakeBack gives it back whole: each record its image from
  // before the edit, a changed one reported updated with it (the commit let
  // the locks go: no unlock follows), a deleted one stored again, an added
  // one deleted again; the members' redraw request closes it when it closed
  // the commit; one repaint. The kinds' records are ended for good (a kind
  // keeps no images past its commit). A kept batch takes no more records:
  // the command's next edit is a new batch, and the step is then lost. A
  // kind that keeps its records for a take back (KeepForTakeBack) keeps the
  // batch too, also when it holds no records of its own.
  // False when it held and was shown nothing, or is kept already.
  bool CommitKept(DDMContext* ctx);
  // A committed edit waits to be taken back (CommitKept).
  bool Kept() const { return kept_; }

  // Gives every touched record its image from before the touch back, with
  // its tapers', in the reverse order of the touches: a changed one is
  // reported before and after the restore, each changed taper between the
  // two; each, its tapers' marks cleared, is reported let go as the touch
  // reported it held: a line or arc unlocked twice (the mark and the hold),
  // a via unlocked once and the members' redraw request; a changed text is
  // reported updated with the record given back, then unlocked once. A
  // record Delete took is stored again: its tapers registered again on it,
  // then itself reported updated with its record, as a text is. Then one
  // repaint of the union of the records' rectangles. The batch is empty
  // afterwards. False when it held nothing. A kept batch (CommitKept) is
  // given back as that describes.
  bool TakeBack(DDMContext* ctx);

  // The edit also changed what the batch holds no records of (the flashes
  // that follow a via): Commit or TakeBack repaints the whole view instead
  // of the records' rectangles.
  void RepaintWhole() { whole_ = true; }

  // ---- A hold let go before the edit ends (figure commands) ----
  // The i-th touched line or arc is let go now, as the marking lets a line
  // go: its held mark cleared, its in-use mark set when 'select' (a line
  // about to go is shown so), repainted, and its unlock reported. It is held
  // no more: Delete marks it no more, Commit and TakeBack report no unlock
  // of it, only its change (as for Follow). False when there is no such
  // line or arc or it was let go, followed or settled already.
  bool LetGo(DDMContext* ctx, size_t i, int select);

  // ---- The last hold taken back before the edit ends (figure commands) ----
  // The last touched record is given back and let go alone, as TakeBack
  // would for it (its image back, its unlock reported, repainted as the
  // batch repaints), and leaves the batch: it can be touched again. False
  // when the batch is kept or holds nothing.
  bool TakeBackLast(DDMContext* ctx);

  // The batch's part for records of kind K (a class derived from
  // EditBatchKind, default-constructible), made on first use.
  template <class K>
  K& Kind() {
    for (const std::unique_ptr<EditBatchKind>& k : kinds_)
      if (K* found = dynamic_cast<K*>(k.get())) return *found;
    kinds_.push_back(std::make_unique<K>());
    return static_cast<K&>(*kinds_.back());
  }

  // Nothing touched, of any kind.
  bool Empty() const;
  // The figure records and texts touched (the kinds count their own).
  size_t Count() const { return entries_.size(); }
  // The i-th touched record as it stands now, with its page; null when its
  // page no longer holds it (or, for Record, when it is a text; for
  // TextRecord, when it is none).
  QNFigRec* Record(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;
  TextRec* TextRecord(DDMContext* ctx, size_t i, DataPH** page = nullptr) const;

  // ---- Holds in stages (a command that picks several runs of lines) ----
  // The listed lines and arcs touched as one pick, each as Touch takes it
  // with 'hold', then the members' redraw request once, so that they show
  // the pick held at once. How many joined.
  size_t TouchList(DDMContext* ctx, const std::vector<PdlElement>& list, int select, Hold hold);
  // The records touched from the first-th on moved into a batch of their own
  // on the same view, which the caller takes back or commits apart (a pick
  // given up while the earlier ones stay held); this batch keeps the records
  // before them and every kind. An empty batch when there are none or this
  // one is kept.
  EditBatch Split(size_t first);

 private:
  struct Entry {
    PdlElement at;
    QNFigRec before;  // as it was before the touch
    QNFigRec marked;  // as the touch left it
    bool changing;    // Change reported it before the change
    bool deleted;     // Delete reported it deleted
    bool added;       // stored by the edit
    int32_t reach;    // how far its tapers reached at the touch
    int32_t tapers;   // its tapers before the touch
    FigTaperRec taper[kFigTaperSlots];
    bool text = false;  // a text: the images below, not the figure images
    TextRec textBefore{}, textMarked{};
    bool marked1 = false;  // held by the marking's one lock (Hold::kMarked)
    bool follows = false;  // changed without being held (Follow)
    bool settled = false;  // its reports sent (Settle)
    TextTold told{};       // a text: how its hold is told
  };
  // A new entry for the text; false as for Touch.
  bool NewTextEntry(DDMContext* ctx, DataPH* page, TextRec* rec, Entry* e) const;
  // The text entry's part of Commit and of TakeBack; true when the edit
  // deleted or added it.
  struct Area;  // what a commit or take back repaints
  bool CommitText(DDMContext* ctx, size_t i, Area& area);
  void TakeTextBack(DDMContext* ctx, size_t i, Area& area);
  // The record entry's part of Commit: its rectangles joined to the area
  // when there is one, its reports when asked; true when the edit deleted or
  // added it.
  bool CommitEntry(DDMContext* ctx, size_t i, Area* area, bool report);
  // A new entry for the record; false as for Touch.
  bool NewEntry(DDMContext* ctx, DataPH* page, QNFigRec* rec, Entry* e) const;
  // The record deleted with its tapers and reported deleted, a line after
  // its tapers, an arc before them; the tapers painted away when asked.
  void TakeOff(DDMContext* ctx, DataPH* page, QNFigRec* rec, bool paint) const;
  // The entry's tapers put back on its restored record.
  static void GiveTapersBack(DDMContext* ctx, const Entry& e, QNFigRec* rec);

  // The kinds' parts of Commit and TakeBack; true when the members' redraw
  // request must close the edit.
  // With 'keep', a kind that keeps its records for the take back is not
  // ended and sets *kept.
  bool CommitKinds(DDMContext* ctx, EditBatchArea& area, bool keep = false, bool* kept = nullptr);
  // Commit, the entries kept as settled when asked (CommitKept).
  bool End(DDMContext* ctx, bool keep);
  bool TakeKindsBack(DDMContext* ctx, EditBatchArea& area);

  plat::Hwnd view_ = nullptr;
  bool whole_ = false;
  bool redraw_ = false;
  bool kept_ = false;         // committed, kept for a take back
  bool keptClosing_ = false;  // that commit closed with the redraw request
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<EditBatchKind>> kinds_;
};
