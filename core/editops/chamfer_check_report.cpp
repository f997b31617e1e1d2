// Reported chamfer check (see the header).
#include "core/editops/chamfer_check_report.h"

#include <vector>

#include "core/concurrent/member_client.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/route_end_checks.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"

namespace {

// The point marks of the net's live strings, to find those that the chamfer
// check changes.
struct MarkSnapshot {
  // Points at the live string, not at a copy, so it holds only while the strings stay where they
  // are; the marks beside it are the old values.
  SigStringData* string;
  std::vector<uint16_t> marks;
};

std::vector<MarkSnapshot> Snapshot(DDMContext* ctx, int32_t net) {
  std::vector<MarkSnapshot> out;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    if (grp->netNo != net) return false;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->status & kSigStsDeleted) return false;
      MarkSnapshot m{s, {}};
      for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i) m.marks.push_back(SigStringPoint(s, i)->marks);
      out.push_back(std::move(m));
      return false;
    });
    return false;
  });
  return out;
}

}  // namespace

// Changed strings are found by comparing their marks before and after, so the snapshot has to be
// taken before the check runs.
void ChamferCheckReported(DDMContext* ctx, const void* string, int32_t net) {
  const std::vector<MarkSnapshot> before = Snapshot(ctx, net);
  DDM_SigPlace_ChamferCheck(ctx, string, net);
  for (const MarkSnapshot& m : before) {
    bool changed = false;
    // The walk is bounded by the number of marks saved, which relies on the check leaving the
    // points of a string in place.
    for (size_t i = 0; i < m.marks.size(); ++i) changed |= SigStringPoint(m.string, int32_t(i))->marks != m.marks[i];
    // A string is sent once however many of its marks changed, as a whole record that already
    // holds the new marks.
    if (changed)
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSigString, 0, 0, m.string->elementNo, 0, 0, 0,
                      SigStringBytes(StringUsedPoints(m.string)), m.string);
  }
}
