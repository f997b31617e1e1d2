// Signal elements a command shows picked while it asks about them or works
// on them, as a kind of the edit batch: marked in use by the plain signal
// selection marker (every element of the list's first group, strings
// repainted with their net), by the routing marker (a picked connection's
// segments with their tapers, rats and vias, and its net; the marker reports
// each string it marks by itself) or by one of the signal kind's markers, and
// reported locked to the other members when the command holds them by
// themselves (not when it holds their net by the net's own notices). The
// end clears the marks; a locked list is then sent with its records and
// released, and the batch closes with the members' redraw request.
#pragma once
#include <vector>

#include "core/editops/edit_batch_sig.h"

class QNT_API SigShownKind : public EditBatchKind {
 public:
  SigShownKind() = default;
  ~SigShownKind() override;

  // Whether the members are told of the shown elements by lock and release
  // notices of their own.
  enum class Tell { kNothing, kLocks };

  // The list's first group joins the batch, marked by the plain selection
  // marker with the bits of 'marks' (its marker is not used), or by the
  // signal marker of 'marks'; locked when asked. The kind keeps the entries
  // (page numbers and indexes), not the list. The number of the showing, or
  // -1 for no context or an empty list.
  int ShowPlain(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell);
  int Show(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell);
  // The same by the routing marker; marks.redraw is its force of repaint.
  int ShowRoute(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell);
  // The force of repaint the end clears the showing's marks with.
  void ClearRedraw(int shown, int redraw);
  // The shown elements marked again with other bits (in use before a
  // change); the end clears them as it clears the first.
  void Remark(DDMContext* ctx, int shown, int inUse, int highlight);
  // The shown elements were deleted with their marks: the end clears none
  // and sends no records of them.
  void Gone(int shown);

  bool Empty() const override { return shown_.empty(); }
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  enum class Marker { kPlain, kSignal, kRoute };
  struct Shown {
    plat::Hwnd view = nullptr;
    Marker marker = Marker::kSignal;
    int clearRedraw = 1;
    SigMarks marks;
    Tell tell = Tell::kNothing;
    bool gone = false;
    std::vector<SelectGrpData> entries;
  };
  int Keep(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell, Marker marker);
  // The marks of the showing set (on) or cleared, by its marker.
  static void Apply(DDMContext* ctx, const Shown& s, SelectObj* list, bool on);
  std::vector<Shown> shown_;
};

// ---- A net held by its notices ----
// A whole net a command holds while it shows one of its strings (the signal
// line change around its dialog): told to the other members in use by the
// net lock notice, between two resets of their access warning, as it joins,
// and released by the same notice when the edit ends (a take back too).
// Nothing is marked or repainted; what the command marks of the net joins
// through SigShownKind.
class QNT_API SigNetToldKind : public EditBatchKind {
 public:
  SigNetToldKind() = default;
  ~SigNetToldKind() override;

  // The net joins the edit, told in use now. False for a net held already.
  bool Hold(int32_t net);

  bool Empty() const override { return nets_.empty(); }
  // Each net told released, in the order they joined; no redraw request.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  std::vector<int32_t> nets_;
};
