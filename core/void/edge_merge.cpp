// Edge merge: drops the vertex between two pieces of one straight run or of
// one arc turning one way, and the tip of a turn-back.
//
// NOTES ON THE DESIGN
//
// (1) A turn-back P -> K -> N loses its tip K, so the contour keeps its area:
//     P -> N runs along the first edge. An arc turning back on its own circle
//     loses K too when N lies on the first arc (that arc then simply ends at
//     N); otherwise N goes.
// (2) A pass marks fewer than count - 1 vertices, so a contour never loses
//     all of them.
// (3) The merge depends on the shape alone. A contour it left unchanged keeps
//     a fingerprint of its shape; while the shape is the same, the merge only
//     clears the mark words, as its passes would. Void passes merge the whole
//     working set after every step, and most of its contours no step touched.
// (4) Between the void passes' merges the working set changes only by set
//     operations, which make new contours (settled word clear) and move
//     others whole without writing their vertices. So there a contour with a
//     settled word still has the shape the merge left unchanged, and its mark
//     words are clear (the merge clears them): merging it again would change
//     nothing, and it is passed over without taking the fingerprint.
// (5) A contour the merge changed gets its derived data made again from an
//     empty box, as a copy of it would: the passes move kept records instead
//     of copying them, and a moved record must be what its copy would be.
#include <cmath>
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/void/bool_switch.h"
#include "core/void/cleanup.h"
#include "core/void/edge_cross.h"
#include "core/void/heiro.h"

namespace {

constexpr double kTurnBackDegrees = 0.5;
constexpr double kArcDirection = -9999.0;

struct PrevEdge {
  int32_t kind;
  double dx, dy;    // a line's vector
  int32_t radius;   // -1 for a line
  int32_t cx, cy;
  int32_t from;  // the vertex the edge starts at

  // The direction in degrees [0, 360); arcs kArcDirection.
  double Degrees() const {
    if (kind != kHeiroLine) return kArcDirection;
    double a = std::atan2(dy, dx);
    if (a < 0) a += kGeoTwoPi;
    return a / kGeoPi * 180;
  }
};

PrevEdge EdgeOf(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  PrevEdge e{v.kind, double(w.x) - v.x, double(w.y) - v.y, v.radius, v.cx, v.cy, i};
  if (v.kind == kHeiroLine) e.radius = -1;
  return e;
}

// The directions in degrees are compared only where the vectors already come
// close (the angle is the hot spot of the merge): 'sine' bounds the sine of
// the angle between them, 'sameWay' asks for vectors that do not oppose.
bool MayMatch(const PrevEdge& a, const PrevEdge& b, double sine, bool sameWay) {
  double la2 = a.dx * a.dx + a.dy * a.dy, lb2 = b.dx * b.dx + b.dy * b.dy;
  if (la2 == 0 || lb2 == 0) return true;
  double cross = a.dx * b.dy - a.dy * b.dx, dot = a.dx * b.dx + a.dy * b.dy;
  if (cross * cross > sine * sine * la2 * lb2) return false;
  return sameWay ? dot > 0 : dot < 0;
}

bool SameCircle(const PrevEdge& p, const HeiroVertex& v) {
  return p.radius == v.radius && IsNearlyPoint(p.cx, p.cy, v.cx, v.cy);
}

void DropMarked(Heiro* h) {
  HeiroVertex* v = h->Vertices();
  for (int32_t i = h->count - 1; i >= 0; --i) {
    if (v[i].mark != 1) continue;
    std::memmove(&v[i], &v[i + 1], size_t(h->count - 1 - i) * sizeof(HeiroVertex));
    --h->count;
  }
}

// Runs one pass; mark(k, prev, cur) names the vertex to mark or -1.
template <typename MarkFn>
void Pass(Heiro* h, MarkFn pick) {
  int32_t n = h->count, marks = 0;
  PrevEdge prev = EdgeOf(h, n - 1);
  for (int32_t k = 0; k < n; ++k) {
    PrevEdge cur = EdgeOf(h, k);
    int32_t m = pick(k, prev, cur);
    if (m >= 0 && marks < n - 1) {
      (*h)[m].mark = 1;
      ++marks;
    }
    prev = cur;
  }
  DropMarked(h);
}

// The shape's fingerprint (never 0), the mark words cleared on the way.
uint64_t ShapeFingerprint(Heiro* h) {
  uint64_t f = 0xCBF29CE484222325ull ^ uint64_t(uint32_t(h->count));
  for (int32_t k = 0; k < h->count; ++k) {
    HeiroVertex& v = (*h)[k];
    v.mark = 0;
    for (int32_t word : {v.x, v.y, v.kind, v.cx, v.cy, v.radius}) f = (f ^ uint32_t(word)) * 0x100000001B3ull;
  }
  return f | 1;
}

}  // namespace

int HeiroMergeEdges(DDMContext*, Heiro* h) {
  if (h->count == 0) return 1;
  if (h->count == 1) {
    (*h)[0].mark = 0;
    return 1;
  }
  const int32_t before = h->count;
  const uint64_t shape = ShapeFingerprint(h);
  if (h->settled == shape && !VoidBoolPlain()) return 1;
  // The derived data a copy would compute, once vertices went (note 5).
  auto renew = [&] {
    if (h->count == before) return;
    h->box = MinMaxRect{kHeiroEmptyBoxMin, kHeiroEmptyBoxMin, kHeiroEmptyBoxMax, kHeiroEmptyBoxMax};
    HeiroUpdateBox(h);
  };
  Pass(h, [&](int32_t k, const PrevEdge& p, const PrevEdge& cur) -> int32_t {
    const HeiroVertex& v = (*h)[k];
    if (v.kind == kHeiroLine && p.kind == kHeiroLine && MayMatch(p, cur, 1e-9, true) &&
        cur.Degrees() == p.Degrees())
      return k;
    if (HeiroIsArc(v.kind) && p.kind == v.kind && SameCircle(p, v)) return k;
    return -1;
  });
  if (h->count < 2) {
    renew();
    return 1;
  }
  for (int32_t k = 0; k < h->count; ++k) (*h)[k].mark = 0;
  Pass(h, [&](int32_t k, const PrevEdge& p, const PrevEdge& cur) -> int32_t {
    const HeiroVertex& v = (*h)[k];
    int32_t n = HeiroNext(h, k);
    if (v.kind == kHeiroLine && p.kind == kHeiroLine && MayMatch(p, cur, 0.02, false) &&
        std::fabs(std::fabs(cur.Degrees() - p.Degrees()) - 180) <= kTurnBackDegrees)
      return k;
    if (HeiroIsArc(v.kind) && HeiroIsArc(p.kind) && p.kind != v.kind && SameCircle(p, v)) {
      const HeiroVertex& next = (*h)[n];
      ArcEdgeRec arcP = HeiroArcEdge(h, p.from, k, 1);
      return PointOnArcCheck(FmtXY{next.x, next.y}, arcP) ? k : n;
    }
    return -1;
  });
  h->settled = h->count == before ? shape : 0;
  renew();
  return 1;
}

int NuriMergeEdges(DDMContext* ctx, Nuri* r) {
  if (!r) return 1;
  for (int32_t i = 0; i < r->count; ++i) HeiroMergeEdges(ctx, (*r)[i]);
  return 1;
}

int NurisMergeEdges(DDMContext* ctx, Nuris* s) {
  if (!s) return 0;
  for (int32_t i = 0; i < s->count; ++i) NuriMergeEdges(ctx, (*s)[i]);
  return 1;
}

namespace {

// Merges every contour of the set (those with a settled word too unless
// 'passSettled'); true when every contour is settled.
bool MergeSettling(DDMContext* ctx, Nuris* s, bool passSettled) {
  if (!s) return false;
  bool settled = true;
  for (int32_t i = 0; i < s->count; ++i) {
    Nuri* r = (*s)[i];
    for (int32_t k = 0; r && k < r->count; ++k) {
      Heiro* h = (*r)[k];
      if (passSettled && h->count >= 2 && h->settled != 0) continue;
      HeiroMergeEdges(ctx, h);
      if (h->count >= 2 && h->settled == 0) settled = false;
    }
  }
  return settled;
}

}  // namespace

bool NurisMergeEdgesSettled(DDMContext* ctx, Nuris* s) { return MergeSettling(ctx, s, false); }

bool NurisMergeEdgesUnsettled(DDMContext* ctx, Nuris* s) { return MergeSettling(ctx, s, true); }
