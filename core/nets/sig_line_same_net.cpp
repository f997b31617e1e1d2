/*
 * Answers a point query by walking the string pages of one net group, with a Search value carrying
 * the query into the callback and the hit back out.
 */
#include "core/nets/sig_line_same_net.h"

#include <algorithm>

#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_line_near.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"

namespace {

struct Search {
  DDMContext* ctx;
  int32_t x, y;
  int16_t level;
  int skipMarked;
  bool hit;
};

void TestString(void* string, void* user) {
  auto* q = static_cast<Search*>(user);
  const auto* s = static_cast<const SigStringData*>(string);
  // The callback returns nothing, so after a hit any further strings are passed over here without
  // another near check.
  if (q->hit || (s->status & kSigStsDeleted) || (q->level != 0 && s->level != q->level)) return;
  q->hit = DDM_SigStringPntNearCheck(q->ctx, s, q->x, q->y, q->skipMarked) != 0;
}

}  // namespace

int DDM_SigDataExistCheck_SigLine_SameNet(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int16_t level,
                                          int skipMarked) {
  const NetGrpData* grp = ctx ? NetGrpFind(ctx, netNo) : nullptr;
  if (!grp) return 0;
  Search q{ctx, x, y, level, skipMarked, false};
  // Takes the smaller of count and list room, so the loop stays inside the list.
  const int32_t pages = std::min(grp->count, NetGrpListRoom(grp));
  for (int32_t i = 0; i < pages && !q.hit; ++i)
    SIG_ForEachStringRecord(ctx, NetGrpDataPage(ctx, grp, i, kPageCodeSigString), &TestString, &q);
  return q.hit ? 1 : 0;
}
