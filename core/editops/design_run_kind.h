// A run over the whole design (a net list brought in line, a design read or
// merged, a drawing taken in) as a kind of the edit batch. Its core calls
// report each record they store or change by themselves, as the members
// expect them one by one, so the batch holds none of its records: it ends
// the run with one repaint of the whole view and, when the run asks for it,
// the members' redraw request. A run is not taken back through the batch.
#pragma once
#include "core/editops/edit_batch.h"
#include "core/qnt_api.h"

class QNT_API DesignRunKind : public EditBatchKind {
 public:
  // The run changed the design; with 'redraw' the members are asked to
  // redraw when it ends.
  void Ran(bool redraw) {
    ran_ = true;
    redraw_ = redraw_ || redraw;
  }
  bool Empty() const override { return !ran_; }
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  bool ran_ = false;
  bool redraw_ = false;
};

// Ends a whole-design run on 'view' (null: the design is changed without a
// view): one batch with the run in it, the whole view repainted, the
// members' redraw request when asked.
QNT_API void DesignRun_End(DDMContext* ctx, plat::Hwnd view, bool redraw);
