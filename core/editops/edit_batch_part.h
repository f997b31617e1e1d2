// Placed parts in an edit batch: a kind of record of its own
// (EditBatch::Kind<PartEditKind>()). A part joins by its record page: held
// (in use too when asked), its hold told to the other members, shown so.
// The commit lets each go, told once, and joins what the parts covered before
// and after to the batch's one repaint; a take back gives each part's record
// its image from before the touch.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/editops/edit_batch.h"
#include "core/nets/part_connect.h"
#include "core/nets/part_move.h"

class QNT_API PartEditKind : public EditBatchKind {
 public:
  // The part (its record page) joins the edit: its record's image kept, held
  // (in use as well when asked), its box repainted on 'view' (null: none),
  // reported locked with the in-use value in the report's mode. False for a
  // null page, a page that holds no part record, or a part held already.
  bool Touch(DDMContext* ctx, plat::Hwnd view, DataPH* part, int inUse);
  // The same, the hold and the let-go told only when 'tellHold': a part a
  // copy of parts kept apart takes while another member may hold it, which
  // this member must not let go of.
  bool Touch(DDMContext* ctx, plat::Hwnd view, DataPH* part, int inUse, bool tellHold);
  // Every live part whose record carries 'mask' joins as Touch takes one
  // (held, not in use), in the order of the design's part pages, then the
  // members' redraw request once: a box of parts is told held so. How many
  // joined.
  size_t TouchMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask);

  // The i-th part let go now, as the commit would let it go (its marks
  // cleared, told let go, repainted); the commit and a take back pass it by.
  // False when there is no such entry or it is let go already.
  bool LetGo(DDMContext* ctx, plat::Hwnd view, size_t i);

  // A part the edit stored anew (a copy, with its pin page): shown now. The
  // commit tells it let go (the members hold what this member registered
  // for it); a take back deletes it again with its pins through the core,
  // tells it deleted and repaints where it stood. False as for Touch.
  bool Added(DDMContext* ctx, plat::Hwnd view, DataPH* part, DataPH* pins);
  // The parts added so far told registered as one stream (the copy count,
  // the copy vector from 'from' to 'to'), then the net records of each
  // added part's pins, in the order they were added.
  void TellAdded(DDMContext* ctx, int32_t count, FmtXY from, FmtXY to, const void* stream, int32_t bytes);

  // A part the edit changes without holding it (its lock and side flags set
  // from a list): its record's image kept, neither marked nor told held.
  // The commit tells it updated with its record (mode 1) and does not let it
  // go; a take back gives the image back and tells that. False as for Touch.
  bool Follow(DDMContext* ctx, DataPH* part);

  // The held part (its record page) was changed in place by the command's
  // own hand, as a dialog changes it line by line: told updated at once with
  // its page head and record (mode 0), and where it stands now joins what
  // the commit repaints, so that every place it stood while held is drawn
  // again. False when the kind holds no such part (or has let it go).
  bool Changed(DDMContext* ctx, DataPH* part);

  // The edit deleted the i-th part (the core's part delete, which tells the
  // members itself): the commit clears its marks without an unlock and closes
  // with the members' redraw request. False when there is no such entry.
  bool Deleted(size_t i);

  // ---- A part moved with what its pins carry --------------------------------

  // What the i-th part's pins carry through its move (the figure lines ending
  // on them, the rats, the signal strings) joins it: the kind keeps the
  // lists, and each is marked in use and told held (a line's marking tells
  // it held, then the lines are told held again, the rats' and the strings'
  // nets claimed). The commit lets them go before the part: the rats, the
  // strings, the lines, then their marks cleared. False when there is no
  // such entry or it carries already.
  bool Carry(DDMContext* ctx, plat::Hwnd view, size_t i, const PartMoveLinks& links);
  // The lists the i-th part carries, as the core's part move takes them.
  PartMoveLinks Links(size_t i);

  // The i-th part's marks set so and its box repainted; nothing told.
  void Mark(DDMContext* ctx, plat::Hwnd view, size_t i, int inUse, int held);
  // The i-th part moved by the core from 'from' to 'to' (placement 'prior'
  // to 'next') with what it carries, as one step told whole: it and what it
  // carries told held with the selected flag (the strings, the rats, the
  // part, the lines), so that the members take them off; the core's move
  // told through 'sink' (the edit's batch); the marks of the part and of what
  // it carries cleared (repainted) and the part told held without the flag;
  // then 'after' (the command's clean-ups: short string pieces removed, rats
  // made anew); then what it carries told held without the flag (the
  // strings, the rats, the lines) and the members' redraw request. The holds
  // stay until the commit or the take back, which moves the part back. False
  // when there is no such part or the core moved nothing.
  bool Move(DDMContext* ctx, EditSink& sink, plat::Hwnd view, size_t i, FmtXY from, FmtXY to,
            const PdpPlacement& prior, const PdpPlacement& next, const std::function<void()>& after);
  // What a take back of the i-th part's move calls once the part and what it
  // carries are told held with the selected flag and before the part goes
  // back: the command gives back what its clean-ups after the move changed
  // (short string pieces removed, rats made anew). True when rats were made
  // anew: their reports took the held rats off, so they are told held again.
  void OnTakeBack(size_t i, std::function<bool(DDMContext*)> giveBack);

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
  // (it was told deleted) and closes with the members' redraw request. A
  // moved part goes back through the core's part move with what it carries
  // (told held with the selected flag first; the command's give-back; held
  // and marked again while it moves back; then all let go: the strings, the
  // lines, the rats, the part) and closes with the members' redraw request.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Entry {
    DAMPageNo page = 0;
    SymbolRec before{};  // as it was before the touch
    DspRect box{};       // what it covered at the touch
    bool deleted = false;
    bool follows = false;      // Follow: changed without a hold
    bool added = false;        // Added: stored by the edit
    bool gone = false;         // LetGo: let go already
    bool quiet = false;        // Touch without telling: its let-go untold too
    bool hasPins = false;      // an added part's pin page:
    DAMPageNo pins = 0;
    bool carries = false;      // Carry
    bool linksMarked = false;  // what it carries is marked in use
    bool moved = false;        // Moved: taken back by the core's part move
    FmtXY d{};
    PdpPlacement prior{};
    std::vector<ConnectFigLineEntry> figs;
    std::vector<ConnectRatsEntry> rats;
    std::vector<ConnectLineEntry> lines;
    std::function<bool(DDMContext*)> giveBack;
  };
  // A new entry for the part, its image and box kept; null when the part is
  // held already (or no part).
  Entry* NewEntry(DDMContext* ctx, DataPH* part);
  // What the entry carries marked in use (on) or cleared, repainted.
  static void MarkLinks(DDMContext* ctx, plat::Hwnd view, Entry& e, int on);
  // What the entry carries let go: the rats, the strings, the lines.
  static void LetLinksGo(DDMContext* ctx, const Entry& e);
  // The added entry deleted again; what it repaints joined to 'area'.
  void TakeAddedBack(DDMContext* ctx, size_t i, EditBatchArea& area);
  // The moved entry's take back; what it repaints joined to 'area'.
  void MoveBack(DDMContext* ctx, size_t i, EditBatchArea& area);
  // The i-th part and what it carries told held (lock) with the selected
  // flag or without it; 'part' leaves the part out.
  void TellHeld(DDMContext* ctx, size_t i, int selected, bool part);
  std::vector<Entry> entries_;
  plat::Hwnd view_ = nullptr;  // where Touch repainted
};

// The members' access warning reset (sent around the claims of a part's
// hold).
QNT_API void PartEdit_ResetAccessWarning();
// The members told that a part move is under way (its take back may still
// come) or over.
QNT_API void PartEdit_TellMoving(bool on);
// The members told that the shape copies a read left pending are settled:
// the update closing them (the part record's code, sub-mode 3).
QNT_API void PartEdit_TellReadSettled();

// The set a move by rectangle holds (parts with what they carry, lines,
// vias, planes), marked and reported by the core's set calls themselves: the
// kind keeps no images. It ends each step of the command in the batch: what
// the set covered joins the one repaint, and the members' redraw request
// closes the step when the batch is asked for it.
class QNT_API PartSetEditKind : public EditBatchKind {
 public:
  // The step covered the rectangle {left, top, right, bottom} in design
  // units (either corner order).
  void Covered(const int32_t rect[4]);
  bool Empty() const override { return !any_; }
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // The same: the set's own take back is the core's.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  bool any_ = false;
  EditBatchArea covered_;
};

