// Caught figure tapers in an edit batch (see edit_batch_fig_taper.h).
//
// NOTES ON THE DESIGN
// (1) The tapers are named by the catch's flag in the design, not kept by
//     the kind: the marker (DDM_FigTaperCripDataInuse) walks the flagged
//     ones, repaints them and sends their lock and release reports itself.
// (2) The flagged-tapers deletion is told with no element named: the
//     members delete the tapers they hold flagged from the lock reports.
#include "core/editops/edit_batch_fig_taper.h"

#include "core/concurrent/member_client.h"
#include "core/editops/fig_taper_catch.h"

namespace {

// The members' control code for "delete the flagged figure tapers".
constexpr uint32_t kFlaggedFigTapersDeleted = 14;

void Tell(int op, uint32_t code) { TZMC_UpdateData(TZMC_GetClient(), op, code, 0, 0, 0, 0, 0, 0, 0, nullptr); }

}  // namespace

bool FigTaperFlagEditKind::Hold(DDMContext* ctx, plat::Hwnd view) {
  if (!ctx || held_) return false;
  view_ = view;
  held_ = true;
  unmarked_ = gone_ = false;
  DDM_FigTaperCripDataInuse(ctx, view, 1, 0, 1, 0, 1);
  Tell(kTzmcUpdate, 0);  // the members redraw the tapers they now hold locked
  return true;
}

bool FigTaperFlagEditKind::UnmarkErasing(DDMContext* ctx) {
  if (!ctx || !held_ || unmarked_) return false;
  DDM_FigTaperCripDataInuse(ctx, view_, 0, 1, 1, 1, 1);
  unmarked_ = true;
  return true;
}

bool FigTaperFlagEditKind::End(DDMContext* ctx, bool tellGone) {
  if (!held_) return false;
  if (!unmarked_ && ctx) DDM_FigTaperCripDataInuse(ctx, view_, 0, 0, 1, 1, 1);
  if (gone_ && tellGone) Tell(kTzmcDelete, kFlaggedFigTapersDeleted);
  held_ = unmarked_ = gone_ = false;
  return true;
}

bool FigTaperFlagEditKind::Commit(DDMContext* ctx, EditBatchArea&) { return End(ctx, true); }

bool FigTaperFlagEditKind::TakeBack(DDMContext* ctx, EditBatchArea&) { return End(ctx, false); }
