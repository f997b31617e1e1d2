// Hit tests of figure line and arc records: the ends first, then the body
// tests of figure_hit.cpp, and the polygon tests of the box selections.
#include <algorithm>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_record.h"
#include "core/tables/line_table.h"

namespace {

FmtXY Start(const QNFigRec* r) { return FmtXY{r->u.ends.x1, r->u.ends.y1}; }
FmtXY End(const QNFigRec* r) { return FmtXY{r->u.ends.x2, r->u.ends.y2}; }
FmtXY Centre(const QNFigRec* r) { return FmtXY{r->p.centre.x, r->p.centre.y}; }

// Integer halving drops the odd unit, so a width of 5 counts as 2; without a line table the
// element has no width.
int32_t HalfWidth(const QNFigRec* r) {
  void* table = TLL_Get_TllClass();
  return table ? TLL_Get_ZLinWidth(table, r->tableNo) / 2 : 0;
}

// The second member of the rectangle takes the larger y and the fourth the smaller. Sums are made
// in 64 bits and clamped, so a box near the coordinate limits does not wrap around.
LtrbRect Box(int64_t minx, int64_t miny, int64_t maxx, int64_t maxy, int64_t gx, int64_t gy) {
  auto c = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return LtrbRect{c(minx - gx), c(maxy + gy), c(maxx + gx), c(miny - gy)};
}
LtrbRect SegmentBox(FmtXY a, FmtXY b, int64_t gx, int64_t gy) {
  return Box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), gx, gy);
}
// An arc record keeps its radius in length. The box covers the full circle, so it can only rule an
// arc out, never confirm a hit.
LtrbRect CircleBox(const QNFigRec* r, int64_t gx, int64_t gy) {
  const FmtXY c = Centre(r);
  const int64_t rad = r->length;
  return Box(c.x - rad, c.y - rad, c.x + rad, c.y + rad, gx, gy);
}

// 1 or 2 when the point is within rx of the start or end, else 0.
int EndHit(FmtXY p, int32_t rx, const QNFigRec* r) {
  // The start is asked first, so a point near both ends of a short element reports the start. Only
  // rx counts here, as a round catch radius.
  if (Distance_Pnt_to_Pnt(p.x, p.y, r->u.ends.x1, r->u.ends.y1) <= rx) return kHitStart;
  if (Distance_Pnt_to_Pnt(p.x, p.y, r->u.ends.x2, r->u.ends.y2) <= rx) return kHitEnd;
  return kHitNone;
}

struct PolyBox {
  int64_t minx, miny, maxx, maxy;
};
// Reads pts[0] unconditionally, so n must be at least 1; PolygonEnds checks that before calling.
PolyBox BoxOf(int32_t n, const FmtXY* pts) {
  PolyBox b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (int32_t i = 1; i < n; ++i) {
    b.minx = std::min<int64_t>(b.minx, pts[i].x);
    b.maxx = std::max<int64_t>(b.maxx, pts[i].x);
    b.miny = std::min<int64_t>(b.miny, pts[i].y);
    b.maxy = std::max<int64_t>(b.maxy, pts[i].y);
  }
  return b;
}
bool Inside(const PolyBox& b, FmtXY p) { return p.x >= b.minx && p.x <= b.maxx && p.y >= b.miny && p.y <= b.maxy; }

// The box steps shared by both polygon tests; -1 when the edges must decide.
int PolygonEnds(int32_t n, const FmtXY* pts, int32_t mx, int32_t my, const QNFigRec* r, const LtrbRect& element) {
  if (n < 1 || !pts) return kHitNone;
  const PolyBox b = BoxOf(n, pts);
  // Callers pass the element's box already grown by the same margins, so they count twice: with mx
  // 10, boxes 15 apart in x still go on. The end tests below use the polygon's box without
  // margins.
  if (IsSeparateRect(Box(b.minx, b.miny, b.maxx, b.maxy, mx, my), element)) return kHitNone;
  if (Inside(b, Start(r))) return kHitStart;
  if (Inside(b, End(r))) return kHitEnd;
  return -1;
}

}  // namespace

int pDL_PointOnLine(int, FmtXY p, int32_t rx, int32_t ry, const QNFigRec* r) {
  if (!r) return kHitNone;
  const int32_t hw = HalfWidth(r);
  rx += hw;
  ry += hw;
  // Cheap rejection first: both boxes are grown, so this lets through more than the exact tests
  // below accept.
  if (IsSeparateRect(Box(p.x, p.y, p.x, p.y, rx, ry), SegmentBox(Start(r), End(r), rx, ry))) return kHitNone;
  if (const int end = EndHit(p, rx, r)) return end;
  return pDL_PointOnLine_Check(&rx, p, Start(r), End(r)) ? kHitBody : kHitNone;
}

int pDL_PointOnArc(int, FmtXY p, int32_t rx, int32_t ry, const QNFigRec* r) {
  if (!r) return kHitNone;
  if (IsSeparateRect(Box(p.x, p.y, p.x, p.y, rx, ry), CircleBox(r, rx, ry))) return kHitNone;
  const int32_t hw = HalfWidth(r);
  rx += hw;
  ry += hw;
  // The body test excludes points exactly in the direction of either end, so the ends have to be
  // tested before it.
  if (const int end = EndHit(p, rx, r)) return end;
  FmtXY first = Start(r), second = End(r);
  // The body test expects a counterclockwise arc. The swap comes after EndHit, so start and end
  // hits still refer to the record's own order.
  if (r->kind == kFigKindArcCw) std::swap(first, second);
  return pDL_PointOnArc_Check(&rx, p, first, second, Centre(r), r->length) ? kHitBody : kHitNone;
}

int PDL_OnArcPointCheck(const QNFigRec* r, int32_t x, int32_t y) {
  FmtXY s = Start(r), e = End(r);
  if (r->kind == kFigKindArcCw) std::swap(s, e);
  // Ends go in counterclockwise order here too; callers in this code read 0 as on the arc.
  return OnArcPointCheck(x, y, r->p.centre.x, r->p.centre.y, s.x, s.y, e.x, e.y, r->length);
}

int pDL_LineInBox(int, int32_t n, const FmtXY* pts, int32_t mx, int32_t my, const QNFigRec* r) {
  if (!r) return kHitNone;
  const int ends = PolygonEnds(n, pts, mx, my, r, SegmentBox(Start(r), End(r), mx, my));
  if (ends >= 0) return ends;
  const FmtXY s = Start(r), e = End(r);
  for (int32_t i = 0; i < n; ++i) {
    // The modulo joins the last point back to the first, closing the polygon.
    const FmtXY a = pts[i], b = pts[(i + 1) % n];
    if (!Kouten_Count_Check(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y)) continue;
    const FmtXY k = Kouten_LineLine(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
    // The crossing belongs to the lines through the points, so it must lie on both the edge and
    // the element; 0 means on it.
    if (OnLinePointCheck(k.x, k.y, a.x, a.y, b.x, b.y) == 0 && OnLinePointCheck(k.x, k.y, s.x, s.y, e.x, e.y) == 0)
      return kHitBody;
  }
  return kHitNone;
}

int pDL_ArcInBox(int, int32_t n, const FmtXY* pts, int32_t mx, int32_t my, const QNFigRec* r) {
  if (!r) return kHitNone;
  const int ends = PolygonEnds(n, pts, mx, my, r, CircleBox(r, mx, my));
  if (ends >= 0) return ends;
  for (int32_t i = 0; i < n; ++i) {
    const FmtXY a = pts[i], b = pts[(i + 1) % n];
    FmtXY cross[2]{};
    const int k = LineArcCrossPointCalc(a.x, a.y, b.x, b.y, r->p.centre.x, r->p.centre.y, r->length, cross);
    // An edge can cut the circle twice, and each cut is checked separately because one may fall on
    // the part of the circle the arc leaves out. The bound of 2 keeps the index inside cross.
    for (int j = 0; j < k && j < 2; ++j)
      if (OnLinePointCheck(cross[j].x, cross[j].y, a.x, a.y, b.x, b.y) == 0 &&
          PDL_OnArcPointCheck(r, cross[j].x, cross[j].y) == 0)
        return kHitBody;
  }
  return kHitNone;
}
