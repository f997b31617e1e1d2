// The split's insertion of crossing points, all in one pass (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Only the edges whose on-edge reach meets the box of all points can
//     hold one, and only their starts can lie within 5 units of one (note 2
//     of heiro_split.cpp). They are listed once, in order, each as one
//     piece; an insertion cuts a piece in two with the edge's kind and arc.
// (2) The insertions are worked out on those pieces first, each point as
//     the one-by-one split takes it: the first piece whose rule holds it (the
//     rule asked of the piece's two vertices alone, which is all it reads),
//     unless a piece starts within 5 units of it. Then the contour grows once
//     and its vertices move up in one pass, each inserted vertex landing
//     where the one-by-one insertions put it.
// (3) An update writes a vertex's midpoint and edge box from its own words
//     and the next vertex's position alone. So the last update the one-by-one
//     insertions make of each vertex is the one the final contour gives:
//     only the midpoints of the vertices whose edges changed are worked out,
//     once, on the final contour. The box of every update those insertions
//     make, of pieces later cut again too, is worked out as they go and
//     covered into the contour's box, so the box comes out the same; each
//     piece keeps the box of its last update as its edge box.
// (4) Appends double a contour's slots whenever it is full: the slots the
//     one-by-one insertions leave are the first doubling that holds all.
#include "core/void/split_insert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/void/edge_cross.h"
#include "core/void/edge_reach.h"

namespace {

// The box beyond which the quick test of the on-edge rule rejects every
// point, for the edge that leaves V for (WX, WY) (note 1).
using Reach = EdgeExtent;

bool ReachHolds(const Reach& r, FmtXY p) { return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1; }

[[gnu::always_inline]] inline Reach ReachOf(const HeiroVertex& v, int32_t wx, int32_t wy) {
  return OnEdgeReachOf(EdgeExtentOf(v, wx, wy));
}

// Whether ReachOf(v, w) meets the box whose reach is WITHIN, side by side:
// the reach's right side lies right of the box's left one when the start's,
// the end's or the circle's does, and so on.
[[gnu::always_inline]] inline bool MayReach(const HeiroVertex& v, const HeiroVertex& w, const Reach& within) {
  const bool arc = v.kind != kHeiroLine && v.radius > 0;
  const int64_t r = v.radius;
  return (v.x >= within.x0 || w.x >= within.x0 || (arc && v.cx + r >= within.x0)) &&
         (v.x <= within.x1 || w.x <= within.x1 || (arc && v.cx - r <= within.x1)) &&
         (v.y >= within.y0 || w.y >= within.y0 || (arc && v.cy + r >= within.y0)) &&
         (v.y <= within.y1 || w.y <= within.y1 || (arc && v.cy - r <= within.y1));
}

// One edge of two vertices, for the on-edge rule of a piece: the rule reads
// the start's position, kind and arc and the end's position alone.
struct EdgeOfTwo {
  Heiro head{};
  HeiroVertex v[2];

  EdgeOfTwo() : v{} { head.count = 2; }
  const Heiro* Of(const HeiroVertex& s, const HeiroVertex& e) {
    v[0].x = s.x;
    v[0].y = s.y;
    v[0].kind = s.kind;
    v[0].cx = s.cx;
    v[0].cy = s.cy;
    v[0].radius = s.radius;
    v[1].x = e.x;
    v[1].y = e.y;
    return &head;
  }
};

static_assert(offsetof(EdgeOfTwo, v) == sizeof(Heiro));

// A piece of a listed edge: the edge itself until a point cuts it.
struct Piece {
  int32_t edge;  // the listed edge it lies on
  int32_t made;  // -1 when it starts at the edge's own vertex, else the inserted vertex it starts at
  Reach reach;
  MinMaxRect box;  // the edge box of its last update (when updated)
  bool updated;
};

class PointInserter {
 public:
  PointInserter(Heiro* h, const MinMaxRect& box, std::vector<Piece>& pieces, std::vector<HeiroVertex>& made)
      : h_(h), pieces_(pieces), made_(made) {
    pieces_.clear();
    made_.clear();
    const HeiroVertex* vs = h->Vertices();
    const Reach within{box.minx - kOnEdgeReach, box.miny - kOnEdgeReach, box.maxx + kOnEdgeReach, box.maxy + kOnEdgeReach};
    for (int32_t i = 0; i < h->count; ++i) {
      const HeiroVertex& w = vs[HeiroNext(h, i)];
      if (MayReach(vs[i], w, within)) pieces_.push_back(Piece{i, -1, ReachOf(vs[i], w.x, w.y), MinMaxRect{}, false});
    }
  }

  // The one-by-one split's step for P (note 2).
  void Insert(FmtXY p) {
    size_t at = 0;
    while (at < pieces_.size() && !Holds(at, p)) ++at;
    if (at == pieces_.size()) return;
    for (const Piece& piece : pieces_) {
      const HeiroVertex& s = Start(piece);
      if (IsNearlyPoint(s.x, s.y, p.x, p.y)) return;
    }
    const HeiroVertex v = HeiroSplitVertex((*h_)[pieces_[at].edge], p);
    const HeiroVertex end = End(at);
    Piece cut{pieces_[at].edge, int32_t(made_.size()), ReachOf(v, end.x, end.y), HeiroEdgeBox(v, end), true};
    Piece& before = pieces_[at];
    const HeiroVertex& start = Start(before);
    before.reach = ReachOf(start, v.x, v.y);
    before.box = HeiroEdgeBox(start, v);
    before.updated = true;
    HeiroCover(h_->box, cut.box);
    HeiroCover(h_->box, before.box);
    made_.push_back(v);
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(at) + 1, cut);
  }

  // Makes the insertions worked out (notes 2 to 4); null, H released, when
  // memory runs out.
  Heiro* Finish() {
    const int32_t n = h_->count, added = int32_t(made_.size());
    if (added == 0) return h_;
    Heiro* h = HeiroGrowTo(h_, n + added);
    if (!h) return nullptr;
    HeiroVertex* vs = h->Vertices();
    // From the last piece back: each edge's inserted vertices follow its
    // start, and the vertices after them move up by those still before.
    int32_t shift = added, end = n;
    for (size_t k = pieces_.size(); k-- > 0;) {
      const Piece& piece = pieces_[k];
      if (piece.made < 0) continue;
      const int32_t e = piece.edge;
      std::memmove(&vs[e + 1 + shift], &vs[e + 1], size_t(end - e - 1) * sizeof(HeiroVertex));
      end = e + 1;
      vs[e + shift] = made_[size_t(piece.made)];
      --shift;
    }
    h->count = n + added;
    // The vertices whose edges changed, at their final places, in order.
    int32_t before = 0;
    for (const Piece& piece : pieces_) {
      if (piece.made >= 0) ++before;
      if (!piece.updated) continue;
      const int32_t at = piece.edge + before;
      HeiroVertex& v = vs[at];
      FmtXY mid = HeiroEdgeMidPoint(h, at);
      v.midX = mid.x;
      v.midY = mid.y;
      v.edgeBox = piece.box;
    }
    return h;
  }

 private:
  const HeiroVertex& Start(const Piece& piece) const {
    return piece.made < 0 ? (*h_)[piece.edge] : made_[size_t(piece.made)];
  }
  // The vertex piece k runs to: the next piece's start on its edge, else
  // the vertex after the edge.
  const HeiroVertex& End(size_t k) const {
    if (k + 1 < pieces_.size() && pieces_[k + 1].edge == pieces_[k].edge) return Start(pieces_[k + 1]);
    return (*h_)[HeiroNext(h_, pieces_[k].edge)];
  }
  bool Holds(size_t k, FmtXY p) const {
    if (!ReachHolds(pieces_[k].reach, p)) return false;
    return HeiroPointOnEdgeQuick(p, two_.Of(Start(pieces_[k]), End(k)), 0, true) != 0;
  }

  Heiro* h_;
  std::vector<Piece>& pieces_;
  std::vector<HeiroVertex>& made_;
  mutable EdgeOfTwo two_;
};

}  // namespace

HeiroVertex HeiroSplitVertex(const HeiroVertex& edge, FmtXY p) {
  HeiroVertex v = MakeHeiroVertex(p.x, p.y, edge.kind, edge.cx, edge.cy, edge.radius);
  v.mark = 1;
  v.split = 1;
  return v;
}

Heiro* HeiroInsertSplitPoints(Heiro* h, const FmtXY* points, int32_t n, const MinMaxRect& box) {
  // The working lists of this thread (the engine runs on several), kept
  // from one split to the next; nothing called here splits again.
  thread_local std::vector<Piece> pieces;
  thread_local std::vector<HeiroVertex> made;
  PointInserter inserter(h, box, pieces, made);
  for (int32_t k = 0; k < n; ++k) inserter.Insert(points[k]);
  return inserter.Finish();
}
