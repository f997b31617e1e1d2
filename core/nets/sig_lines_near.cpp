// Signal pages with their boxes (see the header).
#include "core/nets/sig_lines_near.h"

#include <algorithm>
#include <cstdlib>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

namespace {

// Only ever widens the box, so the order in which points arrive does not matter.
void Take(SigPageBox& b, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  b.x1 = std::min(b.x1, x1), b.y1 = std::min(b.y1, y1), b.x2 = std::max(b.x2, x2), b.y2 = std::max(b.y2, y2);
}

// Adds the string's points, its arcs' full circles, grown by the half width.
void TakeString(SigPageBox& b, const SigStringData* s, int64_t grow) {
  for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k) {
    const SigPoint* p = SigStringPoint(s, k);
    int64_t r = grow;
    // The value can be negative, so its magnitude is the radius. A centre at (100, 50) with value
    // -20 and grow 5 gives r = 25, so the box takes in 75 to 125 by 25 to 75.
    if (p->kind == kSigPointArcCentre1 || p->kind == kSigPointArcCentre2) r += std::llabs(int64_t{p->value});
    // r is 64 bits wide, so these sums cannot overflow near the limits of the 32-bit range.
    Take(b, p->x - r, p->y - r, p->x + r, p->y + r);
  }
}

// Calls box(entry) for every page of the code in every net group the
// selection's first group names, in the walk's order.
template <typename Box>
std::vector<SigPageBox> PageBoxes(DDMContext* ctx, SelectObj* sel, uint32_t pageCode, Box box) {
  std::vector<SigPageBox> out;
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0]) return out;
  const SelectGrp* g = sel->grp[0];
  for (int32_t i = 0; i < g->count; ++i) {
    auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, g->data[i].pageNo));
    if (!grp || DAM_GetPageCode(grp) != kPageCodeNetGroup) continue;
    for (int32_t j = 0; j < NetGrpListRoom(grp); ++j)
      if (void* page = NetGrpDataPage(ctx, grp, j, pageCode)) {
        // The box starts inside out, so the first Take sets all four sides and a page without data
        // keeps x1 > x2.
        out.push_back({grp, page, INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN});
        // Fills the entry in place, before the next push_back can move the vector's elements.
        box(out.back());
      }
  }
  return out;
}

}  // namespace

std::vector<SigPageBox> DDM_SigStringPageBoxes(DDMContext* ctx, SelectObj* sel,
                                               const std::function<int32_t(int32_t lineNo)>& halfWidth) {
  return PageBoxes(ctx, sel, kPageCodeSigString, [&](SigPageBox& b) {
    ForEachStringOf(ctx, b.page, [&](SigStringData* s) {
      // A negative half width counts as 0, so it cannot shrink the box below the points.
      TakeString(b, s, std::max(halfWidth(s->lineNo), 0));
      return false;
    });
  });
}

std::vector<SigPageBox> DDM_SigViaPageBoxes(DDMContext* ctx, SelectObj* sel) {
  return PageBoxes(ctx, sel, kPageCodeSigVia, [&](SigPageBox& b) {
    ForEachLiveViaOfPage(ctx, b.page, [&](const SigVia& v) {
      // Only the centre is taken, so a search must allow for the size of the via itself.
      Take(b, v.x, v.y, v.x, v.y);
      return false;
    });
  });
}
