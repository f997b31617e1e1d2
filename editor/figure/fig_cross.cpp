// Crossing points of figure lines and arcs.
//
// NOTES ON THE DESIGN
// (1) The geometry routines find the crossings of the infinite lines and the
//     full circles; whether a point lies on an element is a separate test
//     (the segment's extent, the arc's sweep), so a crossing on an extension
//     is reported with its flag rather than dropped.
// (2) Two identical circles share every point; the circle routine answers
//     that with a count of 3 and the point at direction 0 in both slots. The
//     result here never counts more than the two slots the caller has: such
//     a pair gives those two slots, so collections still list the arcs.
#include "editor/figure/fig_cross.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"

namespace {

// 0 when the point lies on the element, else the flag bit.
uint32_t Off(const QNFigRec* r, FmtXY p, uint32_t bit) {
  const auto& e = r->u.ends;
  const int off = FigIsLine(*r) ? OnLinePointCheck(p.x, p.y, e.x1, e.y1, e.x2, e.y2) : PDL_OnArcPointCheck(r, p.x, p.y);
  return off ? bit : 0;
}

int LineWithCircle(const QNFigRec* line, const QNFigRec* arc, FmtXY out[2]) {
  const auto& e = line->u.ends;
  return LineArcCrossPointCalc(e.x1, e.y1, e.x2, e.y2, arc->p.centre.x, arc->p.centre.y, arc->length, out);
}

int Crossings(const QNFigRec* a, const QNFigRec* b, FmtXY points[2], uint32_t flags[2]) {
  if (!a || !b || !(FigIsLine(*a) || FigIsArc(*a)) || !(FigIsLine(*b) || FigIsArc(*b))) return 0;
  FmtXY found[2]{};
  int n = 0;
  if (FigIsLine(*a) && FigIsLine(*b)) {
    const auto &p = a->u.ends, &q = b->u.ends;
    n = LineLineCrossPointCalc(p.x1, p.y1, p.x2, p.y2, q.x1, q.y1, q.x2, q.y2, &found[0]);
  } else if (FigIsLine(*a)) {
    n = LineWithCircle(a, b, found);
  } else if (FigIsLine(*b)) {
    n = LineWithCircle(b, a, found);
  } else {
    n = std::min(ArcArcCrossPointCalc(a->p.centre.x, a->p.centre.y, a->length, b->p.centre.x, b->p.centre.y,
                                      b->length, found),
                 2);
  }
  for (int i = 0; i < n; ++i) {
    points[i] = found[i];
    flags[i] = Off(a, found[i], kCrossOffFirst) | Off(b, found[i], kCrossOffSecond);
  }
  return n;
}

bool SameEnd(FmtXY p, FmtXY q) { return p.x == q.x && p.y == q.y; }

bool ShareAnEnd(const QNFigRec* a, const QNFigRec* b) {
  const auto &p = a->u.ends, &q = b->u.ends;
  const FmtXY as[2]{{p.x1, p.y1}, {p.x2, p.y2}}, bs[2]{{q.x1, q.y1}, {q.x2, q.y2}};
  for (const FmtXY& x : as)
    for (const FmtXY& y : bs)
      if (SameEnd(x, y)) return true;
  return false;
}

}  // namespace

int PdlCrossPoints(const QNFigRec* a, const QNFigRec* b, FmtXY points[2], uint32_t flags[2]) {
  return Crossings(a, b, points, flags);
}

int PdlCrossPoints2(const QNFigRec* a, const QNFigRec* b, FmtXY points[2], uint32_t flags[2]) {
  if (a && b && FigIsArc(*a) && FigIsArc(*b)) {
    const bool sameCircle =
        a->p.centre.x == b->p.centre.x && a->p.centre.y == b->p.centre.y && a->length == b->length;
    if (sameCircle || ShareAnEnd(a, b)) return 0;
  }
  return Crossings(a, b, points, flags);
}

namespace {

using CrossFn = int (*)(const QNFigRec*, const QNFigRec*, FmtXY[2], uint32_t[2]);

PdlCatchList* CrossingsInBox(DDMContext* ctx, const QNFigRec* rec, CrossFn cross, const char* caption) {
  if (!rec) return nullptr;
  MinMaxRect b{};
  PDL_GetMinMaxPoint(&b, rec);
  const FmtXY box[4] = {{b.minx, b.miny}, {b.minx, b.maxy}, {b.maxx, b.maxy}, {b.maxx, b.miny}};
  const PdlViewMapping m;
  DataPH* page = nullptr;
  PdlSearchArgs a{ctx, m.get(), 1, kPdlKindBoth, 0, kPdlHighlightAny, 0, 1, kPdlTestBox, box, 0, &page};
  return PdlCatchCollect(caption, [&](by_flag::Found* f) {
    for (QNFigRec* r = PDL_QnLineSearch(a); r; r = PDL_QnLineSearch(a)) {
      a.first = 0;
      FmtXY points[2];
      uint32_t flags[2];
      if (r == rec || cross(rec, r, points, flags) < 1) continue;
      *f = by_flag::FoundAt<FigLineKind>(page, r);
      return true;
    }
    return false;
  });
}

}  // namespace

PdlCatchList* PdlCrossPointsAll(DDMContext* ctx, const QNFigRec* rec) {
  return CrossingsInBox(ctx, rec, PdlCrossPoints, "PdlCrossPointsAll");
}

PdlCatchList* PdlCrossPointsAll2(DDMContext* ctx, const QNFigRec* rec) {
  return CrossingsInBox(ctx, rec, PdlCrossPoints2, "PdlCrossPointsAll2");
}
