// The fills' inward plane-line copies (OFFSET) during a run of the design
// rule check. With the offset plane method on, the hatching check before the
// run, the fill conversion of every level group and the shape fills of every
// placed part each need the copy of the same fill page; within a run it is
// made once, the first time it is asked for, and every later user reads that
// copy. Outside a run each user makes and frees a copy of its own.
#pragma once
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

// Opens the run's store of copies (runs may nest: the outermost one owns it)
// and frees every copy when the outermost one ends.
class DrcFillOffsetsRun {
 public:
  DrcFillOffsetsRun();
  ~DrcFillOffsetsRun();
  DrcFillOffsetsRun(const DrcFillOffsetsRun&) = delete;
  DrcFillOffsetsRun& operator=(const DrcFillOffsetsRun&) = delete;
};

// The inward copy of one fill page for one user: null when OFFSET gives none
// (no plane-line width, the outline vanishes, the offset fails). The copy is
// read only; the user's own copy is freed with the object.
class DrcFillOffset {
 public:
  DrcFillOffset(DDMContext* ctx, plat::Hwnd owner, DataPH* page);
  ~DrcFillOffset();
  DrcFillOffset(const DrcFillOffset&) = delete;
  DrcFillOffset& operator=(const DrcFillOffset&) = delete;
  DataPH* get() const { return copy_; }

 private:
  DataPH* copy_ = nullptr;
  bool own_ = false;
};

// Inside a run that shares its copies: makes the copies of the pages not
// held yet on the check's worker threads, each page by one worker, so that
// the users that follow read them instead of shrinking the fills one after
// another. Outside such a run nothing is made.
void DrcFillOffsets_Prepare(DDMContext* ctx, plat::Hwnd owner, const std::vector<DataPH*>& pages);

// Tests: 0 has every user make its own copy inside a run too; 1 (the
// default) shares them.
void DrcFillOffsets_SetShared(int on);
