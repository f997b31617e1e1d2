// NOTES ON THE DESIGN
// (1) Only a start point found inside a string (a joint) has its segment's
//     tapers converted. Every taper lies on a segment of its own net, so
//     converting the tapers of every segment would turn all the design's
//     tapers into figure lines at every load.
#include "core/nets/merged_strings.h"

#include "core/base/geometry/segment_box.h"
#include "core/base/heap/heap.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_marks.h"
#include "core/tables/line_table.h"

namespace {

// Used for both margins; half of a taper's line width is added to it, so a width of 20 gives a
// reach of 15.
constexpr int32_t kJointMargin = 5;

// Tests a taper by the figure lines it converts to: a temporary list is built, its lines are
// checked until one meets the box, and the list is freed here on both outcomes.
bool FanMeets(DDMContext* ctx, const SigTaper* t, int32_t mx, int32_t my, int32_t ax, int32_t ay, int32_t bx,
              int32_t by) {
  const int32_t half = TLL_Get_ZLinWidth(ctx, TLL_Of(ctx), t->lineNo) / 2;
  DDMLHead* list = DDM_SigTaper2ddml(ctx, t, nullptr);
  bool meets = false;
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list) && !meets; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    meets = DDM_BoxCatch_SegmentCheck(ctx, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, ax, ay, bx, by,
                                      mx + half, my + half) != 0;
  }
  MemFree(ctx->owner, list, "DDM_MarkTapersOnSegment");
  return meets;
}

}  // namespace

int32_t DDM_MarkTapersOnSegment(DDMContext* ctx, int32_t marginX, int32_t marginY, int32_t ax, int32_t ay,
                                int32_t bx, int32_t by, int32_t netNo) {
  if (!ctx) return 0;
  // Marks from an earlier segment must go first, or they would be converted again with this
  // segment's tapers.
  DDM_SigData_WorkBitClear(ctx, kPageCodeSigTaper);
  int32_t marked = 0;
  // Returning true stops the walk and reports damage, false moves on to the next page. The count
  // is tested before the net, so an empty taper page of another net also makes the result 0.
  const bool damaged = ForEachNetPage(ctx, kPageCodeSigTaper, [&](NetGrpData* grp, int32_t, void* page) {
    const int32_t n = SigPageCount(ctx, page);
    if (n < 1) return true;
    if (grp->netNo != netNo) return false;
    for (int32_t i = 0; i < n && i < kSigTaperSlots; ++i) {
      auto* t = static_cast<SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i));
      if (!t || t->kind != kSigKindTaper) break;
      if (FanMeets(ctx, t, marginX, marginY, ax, ay, bx, by)) {
        t->status |= kTaperStsWork;
        ++marked;
      }
    }
    return false;
  });
  return damaged ? 0 : marked;
}

int32_t DDM_RepairMargeStringData(DDMContext* ctx) {
  if (!ctx) return 0;
  int32_t converted = 0;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    const int32_t netNo = grp->netNo;
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->status & kSigStsDeleted) return false;
      // Starts at 1 because point 0 is the string's proper start and has no point before it. In a
      // string of kinds first, line, first, line, the joint is at m = 2 and the segment tested
      // runs from point 2 to point 1.
      for (int32_t m = 1, used = StringUsedPoints(s); m < used; ++m) {
        SigPoint* p = SigStringPoint(s, m);
        if (p->kind != kSigPointFirst) continue;
        // The kind changes whether or not a taper is found, so a second run meets no joint here.
        p->kind = kSigPointLine;
        const SigPoint* q = SigStringPoint(s, m - 1);
        if (DDM_MarkTapersOnSegment(ctx, kJointMargin, kJointMargin, p->x, p->y, q->x, q->y, netNo) > 0) {
          // The conversion works from the marks just set, so it must run before the tapers are
          // deleted and before the next joint clears the marks.
          converted += DDM_SigTaperRepair_Marked(ctx);
          DDM_SigTaperDelete(ctx, nullptr, 1);
        }
      }
      return false;
    });
  });
  return converted;
}
