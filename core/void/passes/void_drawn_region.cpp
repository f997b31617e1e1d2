#include "core/void/passes/void_drawn_region.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_table.h"
#include "core/void/contour_clearance.h"
#include "core/void/offset.h"
#include "core/void/offset_check.h"
#include "core/void/offset_check_internal.h"
#include "core/void/plane_offset.h"
#include "core/void/region_sides.h"
#include "core/void/void_owner.h"

namespace {

// How far an arc's ends may lie off its circle: the rounding of offset
// points to whole units.
constexpr double kArcEndSlack = 5;

// Whether every arc of the region starts and ends on its circle. The
// grow-back has given arcs starting thousands of units off theirs where
// arcs of the half width's radius collapsed, with a straight edge across
// the notch between them; what such an edge covers is no copper the
// containment test can vouch for.
bool ArcsOnTheirCircles(const Nuri* r) {
  for (int32_t c = 0; c < r->count; ++c) {
    const Heiro* h = (*r)[c];
    for (int32_t i = 0; h && i < h->count; ++i) {
      const HeiroVertex& v = (*h)[i];
      if (!HeiroIsArc(v.kind)) continue;
      const HeiroVertex& w = (*h)[HeiroNext(h, i)];
      for (const HeiroVertex* end : {&v, &w})
        if (std::fabs(std::hypot(double(end->x) - v.cx, double(end->y) - v.cy) - v.radius) > kArcEndSlack)
          return false;
    }
  }
  return true;
}

// A copy with current derived data, for the inside tests (null when memory
// ran out).
NuriPtr Fresh(const Nuri* r) {
  NuriPtr dup(NuriDup(r));
  for (int32_t k = 0; dup && k < dup->count; ++k) HeiroUpdateBox((*dup)[k]);
  return dup;
}

// Whether fn(x, y) holds for every vertex and edge midpoint of the region.
template <typename Fn>
bool EveryPoint(const Nuri* r, Fn fn) {
  for (int32_t c = 0; c < r->count; ++c) {
    const Heiro* h = (*r)[c];
    for (int32_t i = 0; i < h->count; ++i) {
      const FmtXY mid = HeiroEdgeMidPoint(h, i);
      if (!fn((*h)[i].x, (*h)[i].y) || !fn(mid.x, mid.y)) return false;
    }
  }
  return true;
}

// Whether the grown piece P lies within R as the points of both tell: each
// vertex and edge midpoint of P in R or within the inside test's 5 units of
// its boundary, none of R's inside P further than that; no contour of P
// empty. A distance kept between the edges cannot tell more: a grown piece
// touches R along most of its outline, and with no distance to keep edges
// may cross (a crossing lies at distance 0). SIDES is R's.
bool PointsWithin(const Nuri* p, const Nuri* r, const RegionSides& sides) {
  for (int32_t c = 0; c < p->count; ++c)
    if ((*p)[c]->count < 1) return false;
  NuriPtr fresh(Fresh(p));
  if (!fresh) return false;
  const RegionSides inP(fresh.get());
  return EveryPoint(p, [&](int32_t x, int32_t y) { return sides(x, y) >= 0; }) &&
         EveryPoint(r, [&](int32_t x, int32_t y) { return inP(x, y) <= 0; });
}

// The region's area (arcs as arcs) and the length of its contours' chords.
void AreaAndLength(const Nuri* r, double* area, double* length) {
  *area = *length = 0;
  for (int32_t c = 0; c < r->count; ++c) {
    const Heiro* h = (*r)[c];
    double twice = 0;
    for (int32_t i = 0; h && i < h->count; ++i) {
      const HeiroVertex& v = (*h)[i];
      const HeiroVertex& w = (*h)[HeiroNext(h, i)];
      twice += double(v.x) * w.y - double(w.x) * v.y;
      *length += std::hypot(double(w.x) - v.x, double(w.y) - v.y);
      if (!HeiroIsArc(v.kind)) continue;
      // The segment between the chord and the arc, on the side it turns.
      double turn = std::atan2(double(w.y) - v.cy, double(w.x) - v.cx) -
                    std::atan2(double(v.y) - v.cy, double(v.x) - v.cx);
      if (v.kind == kHeiroArcCcw && turn <= 0) turn += kGeoTwoPi;
      if (v.kind == kHeiroArcCw && turn >= 0) turn -= kGeoTwoPi;
      twice += double(v.radius) * v.radius * (turn - std::sin(turn));
    }
    *area += c == 0 ? std::fabs(twice) / 2 : -std::fabs(twice) / 2;
  }
}

// Whether the region as cut is what its one drawn piece grows back to,
// within a unit of rounding along its outline: then it holds no spur, and
// is stored as it is (its copy proved and kept with its drawn pieces).
bool OpenAsCut(const Nuri* r, const Nuri* grown) {
  double area = 0, length = 0, grownArea = 0, grownLength = 0;
  AreaAndLength(r, &area, &length);
  AreaAndLength(grown, &grownArea, &grownLength);
  return std::fabs(area - grownArea) <= length;
}

// Whether the grown piece, written as the void writes it, is drawn as one
// piece (its copy then kept for the outputs).
bool DrawnWhole(DDMContext* ctx, const Nuri* piece, int32_t half, const VoidFill& f, int16_t level) {
  bool drawn = false;
  NurisPtr pieces(PlaneStoredDrawnPieces(ctx, piece, level, f.key3, f.lineNo, f.word24, half, &drawn));
  return drawn && pieces && pieces->count == 1;
}

bool BoxesWithin(const MinMaxRect& a, const MinMaxRect& b, int64_t d) {
  return int64_t(a.minx) - d <= b.maxx && int64_t(b.minx) - d <= a.maxx && int64_t(a.miny) - d <= b.maxy &&
         int64_t(b.miny) - d <= a.maxy;
}

// A region's edges' boxes (HeiroEdgeHull), contour by contour, and the box
// of them all.
struct Hulls {
  MinMaxRect box{};
  std::vector<std::vector<MinMaxRect>> edges;
};

Hulls HullsOf(const Nuri* r) {
  Hulls out;
  bool first = true;
  for (int32_t c = 0; c < r->count; ++c) {
    const Heiro* h = (*r)[c];
    out.edges.emplace_back();
    for (int32_t i = 0; h && i < h->count; ++i) {
      const MinMaxRect e = HeiroEdgeHull(h, i);
      out.edges.back().push_back(e);
      out.box = first ? e
                      : MinMaxRect{std::min(out.box.minx, e.minx), std::min(out.box.miny, e.miny),
                                   std::max(out.box.maxx, e.maxx), std::max(out.box.maxy, e.maxy)};
      first = false;
    }
  }
  return out;
}

// The edges (contour, index) of a region whose boxes come within D of BOX.
std::vector<std::pair<int32_t, int32_t>> EdgesNear(const Hulls& h, const MinMaxRect& box, int32_t d) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (size_t c = 0; c < h.edges.size(); ++c)
    for (size_t i = 0; i < h.edges[c].size(); ++i)
      if (BoxesWithin(h.edges[c][i], box, d)) out.emplace_back(int32_t(c), int32_t(i));
  return out;
}

// Whether two pieces come nearer each other than GAP without touching: the
// check's same-net fill rule finds a sliver between them.
bool ApartLessThan(const Nuri* a, const Hulls& ha, const Nuri* b, const Hulls& hb, int32_t gap) {
  if (!BoxesWithin(ha.box, hb.box, gap)) return false;
  const auto nearA = EdgesNear(ha, hb.box, gap);
  if (nearA.empty()) return false;
  const auto nearB = EdgesNear(hb, ha.box, gap);
  long double least = gap;
  for (const auto& [ca, i] : nearA)
    for (const auto& [cb, j] : nearB) {
      if (!BoxesWithin(ha.edges[size_t(ca)][size_t(i)], hb.edges[size_t(cb)][size_t(j)], gap)) continue;
      const long double d = OffsetCheckEdgeDistance((*a)[ca], i, (*b)[cb], j);
      if (d <= 0) return false;  // touching: one piece of copper
      least = std::min(least, d);
    }
  return least < gap;
}

}  // namespace

void VoidKeepApart(Nuris* s, int32_t gap) {
  if (gap <= 0 || s->count < 2) return;
  const size_t n = size_t(s->count);
  std::vector<double> area(n, 0);
  std::vector<Hulls> hulls(n);
  for (size_t i = 0; i < n; ++i)
    if (const Nuri* p = (*s)[int32_t(i)]; p && p->count > 0) {
      area[i] = NuriOutlineArea(p);
      hulls[i] = HullsOf(p);
    }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return area[x] > area[y]; });
  std::vector<size_t> kept;
  for (size_t i : order) {
    Nuri*& p = (*s)[int32_t(i)];
    if (!p || p->count == 0) continue;
    bool near = false;
    for (size_t k : kept)
      if ((near = ApartLessThan(p, hulls[i], (*s)[int32_t(k)], hulls[k], gap))) break;
    if (!near) {
      kept.push_back(i);
      continue;
    }
    NuriFree(p);
    p = nullptr;
  }
}

int32_t VoidSameNetGap(DDMContext* ctx) {
  const EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  return env ? env->drcCheckLimit : 0;
}

Nuris* VoidDrawnRegion(DDMContext* ctx, const Nuri* r, int32_t half, bool split, const VoidFill& f, int16_t level) {
  NurisPtr out(NurisAppend(nullptr, nullptr));
  if (!out || !r || r->count == 0) return out.release();
  bool drawn = false;
  NurisPtr pieces(PlaneStoredDrawnPieces(ctx, r, level, f.key3, f.lineNo, f.word24, half, &drawn));
  if (!pieces || pieces->count == 0) return out.release();
  NurisPtr kept;
  // Grown back, R is stored as its drawn pieces grown back by the half
  // width, each on its own: what the line draws of R, its spurs and necks
  // narrower than the line left out. A grown piece must be a sound shape
  // within R, and be drawn as one piece: the round grow-back of a drawn
  // piece has come out past R (a hole's lobe about a pad lost, plane copper
  // nearer the pad than the clearance). R as cut is then kept instead,
  // drawn or not at all. R that its one drawn piece grows back to holds
  // nothing the line leaves out and is kept as it is, its copy already
  // proved and kept: most regions, spared the second proof.
  bool grown = split;
  if (grown) {
    kept.reset(NurisGrowDrawn(ctx, pieces.release(), half));
    if (kept && drawn && kept->count == 1 && (*kept)[0] && OpenAsCut(r, (*kept)[0])) kept.reset();
    if (kept) {
      NuriPtr region(Fresh(r));
      if (!region) kept.reset();
      const RegionSides sides(region ? region.get() : r);
      for (int32_t k = 0; kept && k < kept->count; ++k) {
        const Nuri* piece = (*kept)[k];
        if (piece && !(ArcsOnTheirCircles(piece) && PointsWithin(piece, r, sides) &&
                       DrawnWhole(ctx, piece, half, f, level)))
          kept.reset();
      }
    }
    if (!kept) grown = false;
  }
  if (!grown && drawn) kept.reset(NurisAppendNuriDup(nullptr, r));
  for (int32_t k = 0; kept && k < kept->count; ++k) {
    Nuri* piece = (*kept)[k];
    if (!piece) continue;
    Nuris* more = NurisAppend(out.get(), piece);
    if (!more) {
      out.release();  // released by the failed append
      return nullptr;
    }
    out.release();
    out.reset(more);
    (*kept)[k] = nullptr;
  }
  return out.release();
}
