// The closed chain search: from a picked figure line or arc, the next record
// at each free end, until the chain comes back to the start.
//
// NOTES ON THE DESIGN
// (1) Records are kept as {page serial, index}: nothing here inserts, but
//     the caller may, and a page address would not survive it.
// (2) The walk is a loop, not a recursion, so a chain of thousands of
//     records needs no stack.
// (3) Records of the chain carry 1 in their work word while the search runs
//     (a record met again is the chain running into itself); every exit
//     clears the marks of the records listed.
#include "editor/planes/plane_chain_search.h"

#include <cstdlib>

#include "core/db/figures/figure_record_kinds.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"

namespace {

bool Same(by_flag::Found a, by_flag::Found b) { return a.serial == b.serial && a.index == b.index; }
bool Meet(FmtXY a, FmtXY b) { return std::llabs(int64_t{a.x} - b.x) <= 1 && std::llabs(int64_t{a.y} - b.y) <= 1; }
bool FullCircle(const QNFigRec& r) {
  return FigIsArc(r) && r.u.ends.x1 == r.u.ends.x2 && r.u.ends.y1 == r.u.ends.y2;
}

void ClearMarks(const std::vector<by_flag::Found>& list) {
  for (by_flag::Found f : list)
    if (QNFigRec* r = PdlFoundRecord(f)) r->work = 0;
}

}  // namespace

by_flag::Found PzbFigNextLine(DDMContext* ctx, by_flag::Found self, FmtXY point, int16_t level) {
  by_flag::Found one;
  int count = 0;
  DataPH* page = nullptr;
  for (int first = 1; QNFigRec* r = PdlSearchEndPoint(ctx, first, level, point, &page, nullptr); first = 0) {
    const by_flag::Found f = by_flag::FoundAt<FigLineKind>(page, r);
    if (Same(f, self)) continue;
    if (++count == 2) return {};
    one = f;
  }
  if (count == 1) return one;
  const QNFigRec* me = PdlFoundRecord(self);
  return me && FullCircle(*me) ? self : by_flag::Found{};
}

std::vector<by_flag::Found> PzbFigChainCollect(DDMContext* ctx, DataPH* page, QNFigRec* rec, int16_t* level) {
  if (!page || !rec) return {};
  const int16_t own = FigLineKind::Level(page);
  if (*level != 0 && *level != own) return {};
  *level = own;
  const by_flag::Found picked = by_flag::FoundAt<FigLineKind>(page, rec);
  const FmtXY start{rec->u.ends.x1, rec->u.ends.y1};
  if (PzbFigNextLine(ctx, picked, start, own).serial < 0) return {};

  std::vector<by_flag::Found> list{picked};
  rec->work = 1;
  FmtXY end = PdlPointNear(*rec, start);
  if (Meet(end, start)) {
    ClearMarks(list);
    return FullCircle(*rec) ? list : std::vector<by_flag::Found>{};
  }
  for (;;) {
    const by_flag::Found next = PzbFigNextLine(ctx, list.back(), end, own);
    QNFigRec* r = PdlFoundRecord(next);
    if (!r) break;
    const FmtXY free = PdlPointNear(*r, end);
    const bool closes = Meet(free, start);
    if (r->work == 1 && !closes) break;
    list.push_back(next);
    r->work = 1;
    if (closes) {
      ClearMarks(list);
      return list;
    }
    end = free;
  }
  ClearMarks(list);
  return {};
}
