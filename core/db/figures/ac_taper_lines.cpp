/*
 * Keeps taper outline lines in step with the line they rest on. One walk over a level's figure
 * line pages hands each live taper line with an endpoint on the given segment to a callback. The
 * edits differ only in that callback: it sets or clears the attached bit, rewrites the net, or
 * marks the record deleted and reports it. The net change and the delete pass over lines whose
 * attached bit is clear, so attaching has to come first.
 */
#include "core/db/figures/ac_taper_lines.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"

namespace {

// 1 below, 2 above the range [lo - 1, hi + 1], else 0.
int Outside(int32_t v, int32_t a, int32_t b) {
  // Widened to 64 bits so that the margin cannot overflow at the int32 limits. With a 10 and b 20,
  // 9 and 21 still give 0, 8 gives 1 and 22 gives 2.
  if (int64_t(v) < int64_t(std::min(a, b)) - 1) return 1;
  if (int64_t(v) > int64_t(std::max(a, b)) + 1) return 2;
  return 0;
}

bool Touches(const QNFigRec& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // One endpoint on the segment is enough; a taper line that only crosses it with its middle does
  // not count.
  return OnLinePointCheckCross(r.u.ends.x1, r.u.ends.y1, x1, y1, x2, y2) == 0 ||
         OnLinePointCheckCross(r.u.ends.x2, r.u.ends.y2, x1, y1, x2, y2) == 0;
}

// Calls each(record) for every live taper outline line of the level that
// touches the segment.
template <typename Each>
void ForTouching(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Each each) {
  for (DataPH* h = dam_NextPage(nullptr, kKindFigLines, 1, level); h; h = dam_NextPage(h, kKindFigLines, 1, level)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    for (int32_t i = 0; i < n; ++i)
      if (!FigIsDeleted(recs[i]) && (recs[i].status & kFigAcTaper) && Touches(recs[i], x1, y1, x2, y2))
        each(recs[i]);
  }
}

}  // namespace

int OnLinePointCheckCross(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int side = 0;
  if (x1 == x2) side = Outside(py, y1, y2);
  else if (y1 == y2) side = Outside(px, x1, x2);
  else if (!(side = Outside(px, x1, x2))) side = Outside(py, y1, y2);
  if (side) return side;
  return dtol(DistanceF(px, py, x1, y1, x2, y2)) == 0 ? 0 : 3;
}

int32_t PDL_ACT_ACTaperOnLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int attach, int16_t level) {
  int32_t changed = 0;
  ForTouching(level, x1, y1, x2, y2, [&](QNFigRec& r) {
    // Records already in the wanted state return early, so the count holds real changes only.
    const bool attached = (r.status & kFigAcTaperOnSignal) != 0;
    if (attach && !attached) r.status |= kFigAcTaperOnSignal;
    else if (!attach && attached) r.status &= ~kFigAcTaperOnSignal;
    else return;
    ++changed;
  });
  return changed;
}

int PDL_ACT_ACTaperOnLineLGNetChange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lgNet, int16_t level) {
  ForTouching(level, x1, y1, x2, y2, [&](QNFigRec& r) {
    if (r.status & kFigAcTaperOnSignal) r.lgNet = lgNet;
  });
  return 1;
}

int PDL_ACT_ACTaperOnLineDelete(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lgNet, int16_t level) {
  ForTouching(level, x1, y1, x2, y2, [&](QNFigRec& r) {
    if (!(r.status & kFigAcTaperOnSignal) || r.lgNet != lgNet) return;
    r.status |= kFigDeleted;
    TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeFigLinePage, 0, 0, r.elementNo, 0, 0, 0, 0, nullptr);
  });
  return 1;
}
