// Signal strings near a box (see the header).
#include "core/nets/sig_lines_near.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/heap/heap.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/select/select_obj.h"

namespace {

struct Box {
  int64_t x1, y1, x2, y2;
};

// Whether the string's points, with the full circle of every arc, reach
// into the box.
bool StringNear(const void* s, const Box& b, int64_t grow) {
  const int32_t used = StringUsedPoints(s);
  if (used < 1) return false;
  Box e{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  auto take = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    e.x1 = std::min(e.x1, x1), e.y1 = std::min(e.y1, y1), e.x2 = std::max(e.x2, x2), e.y2 = std::max(e.y2, y2);
  };
  for (int32_t k = 0; k < used; ++k) {
    const SigPoint* p = SigStringPoint(s, k);
    take(p->x, p->y, p->x, p->y);
    if (p->kind == kSigPointArcCentre1 || p->kind == kSigPointArcCentre2) {
      const int64_t r = std::llabs(int64_t{p->value});
      take(p->x - r, p->y - r, p->x + r, p->y + r);
    }
  }
  return e.x1 - grow <= b.x2 && b.x1 <= e.x2 + grow && e.y1 - grow <= b.y2 && b.y1 <= e.y2 + grow;
}

bool PageNear(DDMContext* ctx, void* page, const Box& b, const std::function<int32_t(int32_t)>& halfWidth) {
  return ForEachStringOf(ctx, page,
                         [&](SigStringData* s) { return StringNear(s, b, std::max(halfWidth(s->lineNo), 0)); });
}

}  // namespace

DDMLHead* DDM_SigToDDML_Near(DDMContext* ctx, SelectObj* sel, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                             const std::function<int32_t(int32_t lineNo)>& halfWidth) {
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0]) return nullptr;
  const Box box{x1, y1, x2, y2};
  DDMLHead* list = nullptr;
  const SelectGrp* g = sel->grp[0];
  for (int32_t i = 0; i < g->count; ++i) {
    auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, g->data[i].pageNo));
    if (!grp || DAM_GetPageCode(grp) != kPageCodeNetGroup) continue;
    for (int32_t j = 0; j < NetGrpListRoom(grp); ++j) {
      void* page = NetGrpDataPage(ctx, grp, j, kPageCodeSigString);
      if (page && PageNear(ctx, page, box, halfWidth)) list = DDM_SigPageToDDML(ctx, 0, list, grp, page, 0);
    }
  }
  if (list && list->count == 0) {
    MemFree(ctx->owner, list, "DDM_SigToDDML_Near");
    return nullptr;
  }
  return list;
}
