// Signal data in the edit batch: the rats, string segments and corners, vias
// and the tapers at a string's picked point that a routing command holds
// while it edits them, with their in-use marks, their lock reports to the
// other members and, at the end, their records or their release.
//
// The signal mutators (delete, move, corner and taper edits) report what
// they change by themselves and have their own reverse call; the kind holds
// what the command picked, and ends it (marks, reports, redraw request) in
// the one place the batch ends every kind.
#pragma once
#include <cstdint>
#include <vector>

#include "core/editops/edit_batch.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

// How held signal elements are marked in use; each marker repaints what it
// marks when asked.
enum class SigMarker {
  kNone,    // not marked: only reported
  kNet,     // rats and vias by record, strings by the entry's segment
  kCorner,  // strings by the two segments at the entry's corner, vias
  kSelect,  // as kNet, with the tapers at a segment's ends
  kCornerTapers,  // as kCorner, with the segments' tapers and the net mark
  kLineTapers,    // as kNet, with the segment's tapers and the net mark; sends each string
  kTapersOfLine,  // the tapers at a string entry's segment only
};

struct SigMarks {
  SigMarker marker = SigMarker::kNone;
  int inUse = 0;      // mark 1 set
  int highlight = 0;  // mark 2 set
  int redraw = 1;     // repainted (also when deleted)
};

// What the members are told of a held element when the edit ends.
enum class SigSend {
  kNotices,  // its release notice only (nothing changed)
  kRecords,  // its record as it stands, then its release notice
};

// The notice kind (kTzmcLock, kTzmcUnlock; 0 sends nothing) for each element
// of the list's first group: a string's tapers at its picked point and its
// neighbours, then the string itself; rats and vias. Deleted elements send
// no notice of their own. Nothing is sent while no member has joined. 0 then
// (or for no context), else 1.
QNT_API int SigEditNotices(DDMContext* ctx, const SelectObj* sel, uint16_t kind);
// Each live element's record as an update and, with a notice kind, that
// notice after it (a string: with two spare point slots, then the updates
// of its tapers at the picked point); with 'closing', the closing update on
// which the members repaint. Nothing while no member has joined (0).
QNT_API int SigEditRecords(DDMContext* ctx, const SelectObj* sel, uint16_t kind, bool closing);

// The entries of the selection's first group into *out; false (out left
// alone) when the context is null or the group is missing or empty: the
// holds of the signal kinds start from such a pick.
QNT_API bool SigPickedEntries(DDMContext* ctx, const SelectObj* sel, std::vector<SelectGrpData>* out);

class QNT_API SigEditKind : public EditBatchKind {
 public:
  SigEditKind() = default;
  ~SigEditKind() override;

  // The elements the list's first group names join the batch: marked by
  // 'marks' (repainted by their marker through 'view'), each reported locked.
  // The kind keeps the entries (page numbers and indexes), not the list. The
  // hold's number, or -1 for no context or an empty list.
  int Hold(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks,
           SigSend send = SigSend::kNotices);
  // Elements the edit changes without holding them (a moved via put back
  // after its hold was ended): not reported locked; the end clears 'marks'
  // and sends their records without a release notice. The hold's number, or
  // -1 as for Hold.
  int Follow(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks);
  // Elements the edit marks while the members hear of them otherwise (the
  // net announced in use, the mutator reporting its own change): marked as
  // Hold marks them, but neither locked, released nor sent; their end
  // clears the marks only. The hold's number, or -1 as for Hold.
  int HoldQuiet(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks);
  // The records a catch flagged in the design (the work mark the taper
  // catch or the via catch sets) join the batch, shown in use by their
  // marker: the tapers' marker reports each locked and asks the members to
  // redraw, the vias' reports nothing. Their end shows them as before (the
  // tapers' marker reporting each released); a gone hold of tapers instead
  // tells the members the flagged tapers were deleted. The hold's number,
  // or -1 for no context.
  enum class Flagged { kTapers, kVias };
  int HoldFlagged(DDMContext* ctx, plat::Hwnd view, Flagged what);
  // Unmark, the old image erased with the marks (what is about to be
  // deleted).
  bool UnmarkErasing(DDMContext* ctx, int hold);
  // Unmark without the marker's repaint, for an edit that repaints the
  // whole view after it (a list or a net; a flagged hold as Unmark).
  bool UnmarkUnpainted(DDMContext* ctx, int hold);
  // The hold's elements were changed: the end of the edit sends their
  // records.
  void Changed(int hold);
  // The hold's elements were changed and stay held past the change (a move
  // kept until the next pick): their records are sent now, each followed
  // by its lock notice, then the closing update; the end releases them
  // (also a quiet hold's). False when there is no such hold.
  bool SendLocked(DDMContext* ctx, int hold);
  // A quiet hold's elements were changed and given back: the end sends
  // their records and closes with the redraw request, with no release (they
  // were never locked).
  void SendAtEnd(int hold);
  // The hold's marks cleared now (repainted by the marker); the end of the
  // edit clears them no more. False when there is no such hold or it was
  // cleared already.
  bool Unmark(DDMContext* ctx, int hold);
  // The hold's elements were deleted with their marks: the end clears none
  // (a marker would draw them again) and sends the records of what is left
  // of them (the rest of a string a chain was cut out of).
  void Gone(int hold);
  // Every element of the net joins the batch, marked by 'marks' (the marker
  // is the net's own; the area they cover in lo, hi when given). Neither
  // locked nor released: the members are told of the net's change by what
  // changes it. The hold's number, or -1 for no context or no net.
  int HoldNet(DDMContext* ctx, plat::Hwnd view, int32_t net, SigMarks marks, FmtXY* lo = nullptr,
              FmtXY* hi = nullptr);
  // The edit changed signal data only through calls that report and mark
  // by themselves (rats made again, a box's content deleted): the kind is
  // not empty, so the batch ends the edit (its repaint, its redraw request
  // when 'redraw').
  void Carried(bool redraw);
  // The net's strings were joined (the join reports nothing itself): the
  // members are told now, before anything of the joined strings is held.
  static void StringsJoined(int32_t net);
  // A via the edit stored anew on the net (the store reports nothing): the
  // members are told of it now, with its record, so that its later change
  // or deletion finds it.
  static void ViaRegistered(int32_t net, const SigVia& via);
  // A pin's via number derived again (after a corner went back): the
  // members are told the pin as it was ('before', under its old number)
  // and then its point under the new number.
  static void PinViaNoChanged(int32_t net, const QNFigRec& before, int32_t newNo);
  // The same for a signal via: the via as it was.
  static void ViaViaNoChanged(int32_t net, const SigVia& before);
  // A change the mutators made and reported by themselves, ended at once in
  // a batch of its own while the command's own batch stays open: the
  // members asked to redraw (redraw), the whole view repainted
  // (repaintWhole).
  static void EndCarried(DDMContext* ctx, plat::Hwnd view, bool redraw, bool repaintWhole);
  // Marks a mutator's elements carry that the edit does not hold (the rats a
  // deleted via's lines leave), cleared with the marker of 'marks'.
  static void ClearMarks(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigMarks marks);
  // Marks a held list, or a list of elements the edit carries, again (a
  // chain marked in use before it is deleted); the marks the hold's end
  // clears are the hold's own.
  static void Mark(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigMarks marks);
  // The same for every element of a net (a held net marked in use before
  // it is deleted).
  static void MarkNet(DDMContext* ctx, plat::Hwnd view, int32_t net, SigMarks marks);

  // The number of holds, and the entries of one as a list of the caller's
  // (free it with DDM_SelectObjFree); null for no such hold.
  size_t Holds() const { return holds_.size(); }
  SelectObj* List(DDMContext* ctx, int hold) const;

  bool Empty() const override { return holds_.empty() && !carried_; }
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct HoldRec {
    plat::Hwnd view = nullptr;
    SigMarks marks;
    SigSend send = SigSend::kNotices;
    bool unmarked = false;
    bool follows = false;  // not held: no lock, no release
    bool gone = false;     // deleted with its marks
    bool quiet = false;    // marks only (HoldQuiet)
    int flagged = 0;       // 1 + Flagged: the design's flagged records (no entries)
    int32_t net = 0;       // a whole net (no entries)
    std::vector<SelectGrpData> entries;
  };
  // The hold's end: its marks cleared unless done (always on a take back:
  // the marker repaints what was given back), its reports; true when
  // something was reported (the members then need the closing update).
  bool End(DDMContext* ctx, HoldRec& h, bool takeBack);
  int Keep(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, SigSend send, bool follows);
  std::vector<HoldRec> holds_;
  bool carried_ = false;
  bool carriedRedraw_ = false;
};
