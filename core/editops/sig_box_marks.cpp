/*
 * Tests each segment of a string against a grown box and records the result in the marks of the
 * point where the segment begins.
 */
#include "core/editops/sig_box_marks.h"

#include "core/base/geometry/segment_box.h"
#include "core/editops/sig_segment.h"
#include "core/nets/net_page_walk_internal.h"

int32_t DDM_SigString_BoxMarkPoints(DDMContext* ctx, void* string, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t growX, int32_t growY, uint16_t bits) {
  if (!string) return 0;
  int32_t marked = 0;
  for (int32_t i = 0, used = StringUsedPoints(string); i + 1 < used; ++i) {
    SigPoint* p = SigStringPoint(string, i);
    // Cleared before the segment is fetched, so a point without a usable segment ends unmarked
    // instead of keeping an earlier call's bits.
    p->marks &= uint16_t(~bits);
    FmtXY a{}, b{};
    if (!SigSegmentFrom(ctx, string, i, &a, &b)) continue;
    if (DDM_BoxCatch_SegmentCheck(ctx, a.x, a.y, b.x, b.y, x1, y1, x2, y2, growX, growY) == 0) continue;
    p->marks |= bits;
    ++marked;
  }
  return marked;
}
