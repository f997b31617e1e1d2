/*
 * Walks the figure-line records and turns the status bits an operation left on them into register,
 * update or delete reports. Each report must therefore run while those bits are still set. The
 * take-back variants read the same bits but expect the opposite deleted state.
 */
#include "editor/edit/bundle_reports.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/bundle_ops.h"
#include "core/editops/edit_batch_fig_run.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr uint32_t kStretched = kBundleStretchA | kBundleStretchB;

// Each live record as a registration (new) or update (changed), each deleted
// one as a deletion, for the records the test picks.
template <typename Pick>
void ReportLines(Pick pick) {
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    switch (pick(r)) {
      case kTzmcRegister: FigRunStored(level, r); break;
      case kTzmcUpdate: FigRunChanged(level, r); break;
      case kTzmcDelete: FigRunDeleted(level, r); break;
      default: break;
    }
    return true;
  });
}

bool Deleted(const QNFigRec& r) { return (r.status & kFigDeleted) != 0; }

}  // namespace

void BundleReportStretch(uint32_t mark) {
  ReportLines([&](const QNFigRec& r) -> int {
    if (r.status & mark) return 0;
    // Tested before kBundleMade, so a live line with both bits goes out as an update, not a
    // registration.
    if (r.status & kStretched) return Deleted(r) ? kTzmcDelete : kTzmcUpdate;  // a replaced arc is gone
    return (r.status & kBundleMade) && !Deleted(r) ? kTzmcRegister : 0;
  });
}

void BundleReportStretchBack(uint32_t mark) {
  ReportLines([&](const QNFigRec& r) -> int {
    if (r.status & mark) return 0;
    // Here kBundleMade decides first: a made line is reported only once deleted, even if it was
    // also stretched.
    if (r.status & kBundleMade) return Deleted(r) ? kTzmcDelete : 0;
    return (r.status & kStretched) && !Deleted(r) ? kTzmcUpdate : 0;  // moved back, or an arc come back
  });
}

void BundleReportCornerDelete(uint32_t mark) {
  ReportLines([&](const QNFigRec& r) -> int {
    // A made line that is already deleted falls through and is reported only if it carries the
    // mark.
    if ((r.status & kBundleMade) && !Deleted(r)) return kTzmcRegister;
    return (r.status & mark) && Deleted(r) ? kTzmcDelete : 0;
  });
}

void BundleReportCornerDeleteBack(uint32_t mark) {
  ReportLines([&](const QNFigRec& r) -> int {
    if (r.status & kBundleMade) return Deleted(r) ? kTzmcDelete : 0;
    // An unmade marked line that is live again goes out as an update, not a registration.
    return (r.status & mark) && !Deleted(r) ? kTzmcUpdate : 0;
  });
}
