// Routing-buffer runs (see the header).
#include "core/editops/sig_place_run.h"

#include "core/base/geometry/geometry_types.h"
#include "core/editops/chamfer_check_report.h"
#include "core/nets/sig_format.h"

// Extends a run while the items stay lines of one level and number, then joins their start points
// and the last end point into one string and hands it to the chamfer check.
SigPlaceRun SigPlaceTmpRun(DDMContext* ctx, const SigPlaceTmpItem* items, int32_t count, int32_t i) {
  SigPlaceRun run;
  run.end = i + 1;
  // A string has one point more than it has segments, hence the minus one: with a limit of 100
  // points a run would stop at 99 segments.
  while (run.end < count && run.end - i < kSigStringMaxPoints - 1 && items[run.end].type == kPlaceItemLine &&
         items[run.end].level == items[i].level && items[run.end].number == items[i].number)
    ++run.end;
  const SigPlaceTmpItem& last = items[run.end - 1];
  std::vector<FmtXY> points;
  for (int32_t k = i; k < run.end; ++k) points.push_back({items[k].u.line.x1, items[k].u.line.y1});
  points.push_back({last.u.line.x2, last.u.line.y2});
  const int32_t n = int32_t(points.size());
  run.record.resize(size_t(SigStringBytes(n)));
  DDM_MakeFmtSigLine(ctx, last.number, last.level, last.physNet, 0, n, n, points.data(), run.record.data());
  ChamferCheckReported(ctx, run.record.data(), last.net);
  return run;
}
