// Offset by bands: every edge's band of half width |d| united with or cut
// from the region. Slower than the corner passes, so only the regions those
// could not offset cleanly take it. A shrink unites the bands in a tree and
// reads the pieces off the union's holes: cut one by one, each band's cut
// worked over the whole region again (the large void pieces of thousands of
// edges took about a second each).
#include "core/void/offset_bands.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/void/cleanup.h"
#include "core/void/clearance_shape.h"
#include "core/void/edge_cross.h"
#include "core/void/bool_switch.h"
#include "core/void/heiro.h"
#include "core/void/nuri_bool.h"
#include "core/void/nuris_book.h"
#include "core/void/nuris_join_book.h"
#include "core/void/offset_check.h"
#include "core/void/point_inside.h"
#include "core/void/void_owner.h"

namespace {

// An edge of a region and a box holding it (an arc's whole circle).
struct EdgeAt {
  int32_t contour, index;
  MinMaxRect box;
};

// Products of coordinate differences, exact for any two of them.
using Wide = __int128;
Wide Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return Wide{ax} * by - Wide{ay} * bx; }
Wide Dot(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return Wide{ax} * bx + Wide{ay} * by; }

// Where direction (x, y) lies in the turn counterclockwise from direction
// (sx, sy): the half turn it falls in (0 for [0, pi), 1 for [pi, 2 pi)).
int HalfFrom(int64_t sx, int64_t sy, int64_t x, int64_t y) {
  const Wide cross = Cross(sx, sy, x, y);
  return cross > 0 || (cross == 0 && Dot(sx, sy, x, y) > 0) ? 0 : 1;
}

// Whether direction a turns no further than direction b counterclockwise
// from direction s (all three non-zero).
bool NoFurther(int64_t sx, int64_t sy, int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  const int ha = HalfFrom(sx, sy, ax, ay), hb = HalfFrom(sx, sy, bx, by);
  if (ha != hb) return ha < hb;
  return Cross(ax, ay, bx, by) >= 0;
}

// The box of the edge's ends, and of an arc's points furthest along the
// axes it passes (a unit wider for their rounding). The turns are compared
// exactly, by cross products: the box only picks the pairs the crossing
// rules look at, and holds the edge either way.
MinMaxRect EdgeBox(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  MinMaxRect box{std::min(v.x, w.x), std::min(v.y, w.y), std::max(v.x, w.x), std::max(v.y, w.y)};
  if (!HeiroIsArc(v.kind)) return box;
  // Counterclockwise from s to e; ends in one direction make the whole
  // circle.
  const HeiroVertex& s = v.kind == kHeiroArcCcw ? v : w;
  const HeiroVertex& e = v.kind == kHeiroArcCcw ? w : v;
  const int64_t sx = int64_t{s.x} - v.cx, sy = int64_t{s.y} - v.cy;
  const int64_t ex = int64_t{e.x} - v.cx, ey = int64_t{e.y} - v.cy;
  const bool whole =
      (sx == 0 && sy == 0) || (ex == 0 && ey == 0) || (Cross(sx, sy, ex, ey) == 0 && Dot(sx, sy, ex, ey) > 0);
  static const int kAxis[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const auto& a : kAxis) {
    if (!whole && !NoFurther(sx, sy, a[0], a[1], ex, ey)) continue;
    int32_t x = v.cx + a[0] * v.radius, y = v.cy + a[1] * v.radius;
    box = {std::min(box.minx, x), std::min(box.miny, y), std::max(box.maxx, x), std::max(box.maxy, y)};
  }
  return {box.minx - 1, box.miny - 1, box.maxx + 1, box.maxy + 1};
}

// Whether the arc from v to w lies within a unit of its chord, under half a
// turn: its height r - sqrt(r^2 - c^2/4), with c the chord and r the
// radius, is under a unit when c^2 < 8r - 4.
bool WithinAUnitOfItsChord(const HeiroVertex& v, const HeiroVertex& w) {
  const Wide turn = Cross(int64_t{v.x} - v.cx, int64_t{v.y} - v.cy, int64_t{w.x} - v.cx, int64_t{w.y} - v.cy);
  const int64_t dx = int64_t{w.x} - v.x, dy = int64_t{w.y} - v.y;
  return (v.kind == kHeiroArcCcw ? turn > 0 : turn < 0) && dx * dx + dy * dy < 8 * int64_t{v.radius} - 4;
}

// The band about edge i as a region; null for an edge without length. An
// arc no wider than the band's half width and within a unit of its chord
// takes its chord's band: its own has two end caps a few units apart on
// nearly one circle, whose crossings the union cannot tell apart (a union
// with it failed, or left the next edge's band out: a grown piece of the
// large crossed board lacked a band 4.3 mm long).
Nuri* EdgeBand(DDMContext* ctx, const Heiro* h, int32_t i, int32_t d) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  if (HeiroIsArc(v.kind) && !(v.radius <= d && WithinAUnitOfItsChord(v, w)))
    return ArcBandShape(ctx, d, v.kind == kHeiroArcCw, v.x, v.y, w.x, w.y, v.cx, v.cy, v.radius, 0);
  if (v.x == w.x && v.y == w.y) return nullptr;
  HeiroPtr band(LineBandShape(ctx, d, v.x, v.y, w.x, w.y, 0, kBandRoundEnds));
  Nuri* r = band ? NuriAppend(nullptr, band.get(), kHeiroOutline) : nullptr;
  if (r) band.release();
  return r;
}

// The points edges i of a and j of b share (-1 for a tangent touch), as
// the crossing rules find them.
int EdgeCrossPoints(const Heiro* a, int32_t i, const Heiro* b, int32_t j, FmtXY* pts) {
  int32_t ia = HeiroNext(a, i), jb = HeiroNext(b, j);
  bool arcA = HeiroIsArc((*a)[i].kind), arcB = HeiroIsArc((*b)[j].kind);
  if (!arcA && !arcB) return LineLineCrossPoints(pts, HeiroLineEdge(a, i, ia), HeiroLineEdge(b, j, jb));
  if (!arcA) return LineArcCrossPoints(pts, HeiroLineEdge(a, i, ia), HeiroArcEdge(b, j, jb, 1), 0);
  if (!arcB) return LineArcCrossPoints(pts, HeiroLineEdge(b, j, jb), HeiroArcEdge(a, i, ia, 1), 0);
  return ArcArcCrossPoints(pts, HeiroArcEdge(a, i, ia, 1), HeiroArcEdge(b, j, jb, 1), 0);
}

// Whether p lies within 'reach' of an end the two edges share.
bool AtCommonEnd(FmtXY p, const Heiro* a, int32_t i, const Heiro* b, int32_t j, int32_t reach) {
  const HeiroVertex* ends[2] = {&(*a)[i], &(*a)[HeiroNext(a, i)]};
  const HeiroVertex* others[2] = {&(*b)[j], &(*b)[HeiroNext(b, j)]};
  for (const HeiroVertex* e : ends)
    for (const HeiroVertex* o : others)
      if (e->x == o->x && e->y == o->y && std::abs(p.x - e->x) <= reach && std::abs(p.y - e->y) <= reach) return true;
  return false;
}

// The regions of A united with every region of B. False when a union
// failed: A may then have lost holes to it (nuri_bool.h), so it is dropped.
bool UniteInto(NurisPtr& a, const Nuris* b) {
  NurisJoinBook book;
  int32_t failures = 0;
  for (int32_t i = 0; a && i < b->count && failures == 0; ++i)
    a.reset(NurisUnion(a.release(), (*b)[i], &failures, &book));
  return a && failures == 0;
}

// The bands about every edge of R united: neighbours along each contour
// first, then the unions of neighbouring runs, so each union joins shapes of
// about the same size and every band is united about log2(edges) times, not
// once per edge after it. Null when a union failed.
Nuris* UnitedBands(DDMContext* ctx, const Nuri* r, int32_t half, bool everyEdge = true) {
  std::vector<NurisPtr> sets;
  for (int32_t k = 0; k < r->count; ++k) {
    const Heiro* h = (*r)[k];
    for (int32_t i = 0; i < h->count; ++i) {
      NuriPtr band(EdgeBand(ctx, h, i, half));
      if (!band) {
        // Every point of R's contours must lie in a band (PiecesWithinBands).
        const HeiroVertex& v = (*h)[i];
        const HeiroVertex& w = (*h)[HeiroNext(h, i)];
        if (everyEdge && (HeiroIsArc(v.kind) || v.x != w.x || v.y != w.y)) return nullptr;
        continue;
      }
      NurisPtr one(NurisAppend(nullptr, band.get()));
      if (!one) return nullptr;
      band.release();
      sets.push_back(std::move(one));
    }
  }
  while (sets.size() > 1) {
    size_t kept = 0;
    for (size_t i = 0; i < sets.size(); i += 2) {
      if (i + 1 < sets.size()) {
        if (!UniteInto(sets[i], sets[i + 1].get())) return nullptr;
        NurisMergeEdges(ctx, sets[i].get());
      }
      sets[kept++] = std::move(sets[i]);
    }
    sets.resize(kept);
  }
  return sets.empty() ? NurisAppend(nullptr, nullptr) : sets[0].release();
}

// Every arc of the set that turns less than a half turn and lies within a
// unit of its chord made that chord: the union leaves bits of the bands'
// round ends a few units long, which the outputs, rounding both ends to one
// point, would write as arcs of no length.
void ShortArcsToChords(Nuris* s) {
  for (int32_t i = 0; i < s->count; ++i) {
    Nuri* r = (*s)[i];
    for (int32_t c = 0; c < r->count; ++c) {
      Heiro* h = (*r)[c];
      for (int32_t k = 0; k < h->count; ++k) {
        HeiroVertex& v = (*h)[k];
        if (HeiroIsArc(v.kind) && WithinAUnitOfItsChord(v, (*h)[HeiroNext(h, k)]))
          v = MakeHeiroVertex(v.x, v.y, kHeiroLine, 0, 0, 0);
      }
    }
  }
}

// Where a point lies to region R: 1 inside, -1 outside, 0 within the on-edge
// rule of one of its contours.
int InRegion(int32_t x, int32_t y, const Nuri* r) {
  int at = HeiroPointInside(x, y, (*r)[0]);
  for (int32_t k = 1; at > 0 && k < r->count; ++k) at = -HeiroPointInside(x, y, (*r)[k]);
  return at;
}

// The pieces of R less U, where U holds the band of every edge of R and so
// every point of R's contours: each part of the plane outside U then lies
// wholly inside R or wholly outside it, and the parts inside are the
// pieces, each a hole of a region of U lying in R, less the regions of U
// whose outline lies in that hole and in no hole within it. Null when a
// point falls within a contour's on-edge rule (too near to tell), or
// memory ran out.
Nuris* PiecesWithinBands(const Nuri* r, Nuris* u) {
  NuriPtr region(NuriDup(r));
  if (!region) return nullptr;
  for (int32_t k = 0; k < region->count; ++k) HeiroUpdateBox((*region)[k]);
  struct Hole {
    Heiro* h;
    bool piece;  // lying in R
    std::vector<const Heiro*> islands;
  };
  std::vector<Hole> holes;
  for (int32_t i = 0; i < u->count; ++i) {
    Nuri* q = (*u)[i];
    for (int32_t k = 0; k < q->count; ++k) {
      Heiro* h = (*q)[k];
      if (h->count == 0) return nullptr;
      HeiroUpdateBox(h);
      if (k == 0) continue;
      const int at = InRegion((*h)[0].x, (*h)[0].y, region.get());
      if (at == 0) return nullptr;
      holes.push_back({h, at > 0, {}});
    }
  }
  // Each outline goes with the innermost hole around it: of nested holes,
  // which cross nowhere, the one inside the others.
  for (int32_t i = 0; i < u->count; ++i) {
    const Heiro* outline = (*(*u)[i])[0];
    const int32_t x = (*outline)[0].x, y = (*outline)[0].y;
    Hole* inner = nullptr;
    for (Hole& hole : holes) {
      const int at = HeiroPointInside(x, y, hole.h);
      if (at == 0) return nullptr;
      if (at < 0) continue;
      if (inner) {
        const int within = HeiroPointInside((*hole.h)[0].x, (*hole.h)[0].y, inner->h);
        if (within == 0) return nullptr;
        if (within < 0) continue;
      }
      inner = &hole;
    }
    if (inner && inner->piece) inner->islands.push_back(outline);
  }
  NurisPtr pieces(NurisAppend(nullptr, nullptr));
  for (const Hole& hole : holes) {
    if (!pieces) return nullptr;
    if (!hole.piece) continue;
    Nuri* piece = nullptr;
    bool made = AppendHeiroDup(piece, hole.h, kHeiroOutline);
    for (size_t k = 0; made && k < hole.islands.size(); ++k) made = AppendHeiroDup(piece, hole.islands[k], kHeiroHole);
    if (!made) return nullptr;
    Nuris* grown = NurisAppend(pieces.release(), piece);
    if (!grown) NuriFree(piece);
    pieces.reset(grown);
  }
  return pieces.release();
}

// The pieces of R less the union of its bands; null when a union failed,
// a point was too near a contour to tell, or a piece does not keep HALF
// inside R or crosses itself: a union gone wrong must not reach the
// copper, and the cuts in turn are asked instead.
Nuris* ShrunkByUnitedBands(DDMContext* ctx, const Nuri* r, int32_t half) {
  NurisPtr bands(UnitedBands(ctx, r, half));
  if (!bands) return nullptr;
  NurisPtr pieces(PiecesWithinBands(r, bands.get()));
  if (!pieces) return nullptr;
  ShortArcsToChords(pieces.get());
  NurisMergeEdges(ctx, pieces.get());
  for (int32_t i = 0; i < pieces->count; ++i)
    if (NuriCrossesItself((*pieces)[i]) || !NuriKeepsInside((*pieces)[i], r, half, kOffsetSlack)) return nullptr;
  return pieces.release();
}

// R with the band of every edge united with it or cut from it, one edge
// after another.
Nuris* OffsetInTurn(DDMContext* ctx, const Nuri* r, int32_t d) {
  NurisPtr acc(NurisAppendNuriDup(nullptr, r));
  if (!acc) return nullptr;
  // Off the plain path the cuts keep a book of the set, as the void passes
  // do: each band meets a few contours of a region of many, and without it
  // every cut measured the whole region again. After the first full merge,
  // the merges pass over the contours the cuts left as that merge settled
  // them.
  const bool plain = VoidBoolPlain();
  NurisBook book;
  bool merged = false;
  int32_t failures = 0;
  for (int32_t k = 0; k < r->count; ++k) {
    const Heiro* h = (*r)[k];
    for (int32_t i = 0; i < h->count; ++i) {
      NuriPtr band(EdgeBand(ctx, h, i, std::abs(d)));
      if (!band) continue;
      acc.reset(d > 0 ? NurisUnion(acc.release(), band.get(), &failures)
                      : NurisDifference(acc.release(), band.get(), &failures, plain ? nullptr : &book));
      if (failures > 0 || !acc) return nullptr;
      if (plain || d > 0 || !merged) {
        NurisMergeEdges(ctx, acc.get());
        // The full merge may have changed contours the book holds rows of.
        book.Forget();
        merged = true;
      } else if (book.Describes(acc.get())) {
        book.Merge(ctx, acc.get());
      } else {
        NurisMergeEdgesUnsettled(ctx, acc.get());
      }
    }
  }
  return acc.release();
}

}  // namespace

bool NuriCrossesItself(const Nuri* r) {
  // The edges by the left side of their boxes; each compared with the later
  // ones whose box can reach it (5 units of the crossing rules added).
  constexpr int32_t kReach = 6;
  // Kept for the thread's next call: every region the offsets write comes
  // through here.
  thread_local std::vector<EdgeAt> edges;
  edges.clear();
  for (int32_t k = 0; k < r->count; ++k) {
    const Heiro* h = (*r)[k];
    if (h->count == 1 && !HeiroIsArc((*h)[0].kind)) return true;
    if (h->count == 2 && !HeiroIsArc((*h)[0].kind) && !HeiroIsArc((*h)[1].kind)) return true;
    for (int32_t i = 0; i < h->count; ++i) edges.push_back({k, i, EdgeBox(h, i)});
  }
  std::sort(edges.begin(), edges.end(), [](const EdgeAt& a, const EdgeAt& b) { return a.box.minx < b.box.minx; });
  for (size_t a = 0; a < edges.size(); ++a) {
    const EdgeAt& ea = edges[a];
    for (size_t b = a + 1; b < edges.size() && edges[b].box.minx <= ea.box.maxx + kReach; ++b) {
      const EdgeAt& eb = edges[b];
      if (eb.box.miny > ea.box.maxy + kReach || ea.box.miny > eb.box.maxy + kReach) continue;
      const Heiro* ha = (*r)[ea.contour];
      const Heiro* hb = (*r)[eb.contour];
      bool neighbours = false;
      if (ea.contour == eb.contour && ha->count > 1) {
        int32_t i = std::min(ea.index, eb.index), j = std::max(ea.index, eb.index);
        neighbours = j == i + 1 || (i == 0 && j == ha->count - 1);
      }
      // Neighbours meet at their common vertex only (which an arc's rule may
      // miss by rounding, or see as a tangent touch).
      FmtXY pts[kCrossPointsMax];
      int n = EdgeCrossPoints(ha, ea.index, hb, eb.index, pts);
      if (n < 0 && !neighbours) return true;
      for (int k = 0; k < n; ++k)
        if (!neighbours || !AtCommonEnd(pts[k], ha, ea.index, hb, eb.index, kReach)) return true;
    }
  }
  return false;
}

Nuris* NuriOffsetByBands(DDMContext* ctx, const Nuri* r, int32_t d, bool* proved) {
  if (proved) *proved = false;
  if (d < 0)
    if (Nuris* pieces = ShrunkByUnitedBands(ctx, r, -d)) {
      if (proved) *proved = true;
      return pieces;
    }
  return OffsetInTurn(ctx, r, d);
}

Nuris* NuriGrowByUnitedBands(DDMContext* ctx, const Nuri* r, int32_t d) {
  NurisPtr bands(UnitedBands(ctx, r, d, false));
  NurisPtr grown(bands ? NurisAppendNuriDup(nullptr, r) : nullptr);
  if (!grown || !UniteInto(grown, bands.get())) return nullptr;
  NurisMergeEdges(ctx, grown.get());
  return grown.release();
}
