// Figure searches for snapping.
//
// NOTES ON THE DESIGN
// (1) The line walk keeps its place in the environment's figure-line search
//     cursor as {page serial, record index}; the snapping saves that cursor
//     and puts it back, so a command's own walk is left where it was.
#include "editor/figure/fig_snap.h"

#include "core/db/figures/figure_hit.h"
#include "core/select/pad_check.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"

namespace {

bool Passed(uint32_t status, int skip) {
  return (status & (kFigDeleted | kMarkSelected)) || (skip && (status & kMarkHighlighted));
}

}  // namespace

bool PdvSnapOnLevel(DDMContext* ctx, int16_t level, int skip, int32_t p[2]) {
  if (!ctx || level <= 0) return false;
  const by_flag::Found f = by_flag::FindFirst<FigViaKind>([&](int16_t, const QNFigRec& v) {
    return !Passed(v.status, skip) && DDM_PointInPadCheck(ctx, p[0], p[1], level, v.p.pos.x, v.p.pos.y, v.tableNo, 0);
  });
  const QNFigRec* via = by_flag::RecordAt<FigViaKind>(f);
  if (!via) return false;
  p[0] = via->p.pos.x;
  p[1] = via->p.pos.y;
  return true;
}

bool PdlSnapNext(DDMContext* ctx, const int32_t p[2], FmtXY reach, int skip, EnvSearchCursor* cursor,
                 int32_t start[2], int32_t end[2], const void** id) {
  if (!ctx || !cursor) return false;
  const FmtXY at{p[0], p[1]};
  const QNFigRec* first = nullptr;  // the first under the point in page order
  const QNFigRec* next = nullptr;   // the first after the cursor
  EnvSearchCursor firstAt{}, nextAt{};
  bool past = false;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH* page, int16_t level, QNFigRec& r) {
    const int16_t serial = dam_GetPageNo(page);
    const int32_t index = static_cast<int32_t>(&r - static_cast<QNFigRec*>(DAM_GetPageData(page)));
    const bool here = level >= 1 && !Passed(r.status, skip) && PdlLevelOpen(ctx, level, 0) &&
                      (r.kind == kFigKindLine ? pDL_PointOnLine(0, at, reach.x, reach.y, &r)
                                              : pDL_PointOnArc(0, at, reach.x, reach.y, &r)) != kHitNone;
    if (here && !first) first = &r, firstAt = {static_cast<DAMPageNo>(serial), index};
    if (here && past) {
      next = &r, nextAt = {static_cast<DAMPageNo>(serial), index};
      return false;
    }
    if (cursor->page == static_cast<DAMPageNo>(serial) && cursor->index == index) past = true;
    return true;
  });
  if (!next) next = first, nextAt = firstAt;
  if (!next) return false;
  *cursor = nextAt;
  start[0] = next->u.ends.x1, start[1] = next->u.ends.y1;
  end[0] = next->u.ends.x2, end[1] = next->u.ends.y2;
  *id = next;
  return true;
}
