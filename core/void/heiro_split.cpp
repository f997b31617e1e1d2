// Splitting two contours at their common boundary points, and the small
// queries the contour walks share: vertex lookup, inside status of points,
// start edges and the reversed vertex.
//
// NOTES ON THE DESIGN
//
// (1) Every edge of A is compared with every edge of B, pairs in (i, j)
//     order. Off the plain path a grid of B's edge boxes hands each edge of A
//     only the edges of B whose boxes, each grown by its slack (64 for a
//     line, 1024 for an arc), meet its own; a skipped pair is one whose boxes
//     lie further apart than any tolerance of the crossing rules (5 units,
//     500 for arcs of one circle), so it could add no point and the list
//     comes out the same, in the same order. With a few edges in B,
//     an edge of A whose grown box misses B's box grown by the largest slack
//     is passed over at once: B's box covers its edges' boxes.
// (2) Off the plain path the split inserts the points without scanning every
//     edge, all of them in one pass (split_insert.cpp). The on-edge rule of
//     the indexed path answers 0 at once for a point beyond the reach of its
//     quick test (within 6 units of a line's ends' box; of an arc's ends' or
//     circle's box), so only edges whose reach meets the box of all listed
//     points can hold one of them, and the first of them that holds a point
//     is the first of the scan. A vertex within 5 units of a point starts an
//     edge whose reach holds the point, so those edges' starts are the only
//     vertices the nearness check must see. An insertion cuts only such an
//     edge, into two pieces of its kind and arc; the other edges stay as
//     they were and can hold no point. So the pieces of the listed edges
//     are, in order, all the edges that can hold a later point, and their
//     starts all the vertices that can lie within 5 units of one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/void/bool_switch.h"
#include "core/void/edge_cross.h"
#include "core/void/heiro_bool.h"
#include "core/void/split_insert.h"
#include "core/void/void_box.h"

namespace {

// Box slack of an edge in the grid: arcs of one circle meet across 500 units.
constexpr int32_t kLineSlack = 64;
constexpr int32_t kArcSlack = 1024;
// With up to this many edges in A or B the pairs are compared without a grid.
constexpr int32_t kFewEdges = 8;


bool IsArc(const HeiroVertex& v) { return v.kind != kHeiroLine; }

// The edge's box grown by its slack: pairs whose grown boxes do not meet
// add no point.
MinMaxRect SlackBox(const HeiroVertex& v) { return Grown(v.edgeBox, IsArc(v) ? kArcSlack : kLineSlack); }

}  // namespace

int HeiroEdgePairPoints(const Heiro* a, int32_t i, const Heiro* b, int32_t j, FmtXY* pts) {
  int32_t in = HeiroNext(a, i), jn = HeiroNext(b, j);
  bool arcA = IsArc((*a)[i]), arcB = IsArc((*b)[j]);
  int n;
  if (!arcA && !arcB)
    n = LineLineCrossPoints(pts, HeiroLineEdge(a, i, in), HeiroLineEdge(b, j, jn));
  else if (!arcA)
    n = LineArcCrossPoints(pts, HeiroLineEdge(a, i, in), HeiroArcEdge(b, j, jn, 1), 0);
  else if (!arcB)
    n = LineArcCrossPoints(pts, HeiroLineEdge(b, j, jn), HeiroArcEdge(a, i, in, 1), 0);
  else
    n = ArcArcCrossPoints(pts, HeiroArcEdge(a, i, in, 1), HeiroArcEdge(b, j, jn, 1), 0);
  return n == -1 ? 1 : n;
}

namespace {

// B's edges by the cells of a grid over B's box their grown boxes cover,
// each cell's list in one array (counted, then filled).
class EdgeGrid {
 public:
  explicit EdgeGrid(const Heiro* b) {
    box_ = Grown(b->box, kArcSlack);
    cells_ = std::max(1, int(std::sqrt(double(b->count))));
    cellW_ = std::max<double>(1, (double(box_.maxx) - box_.minx + 1) / cells_);
    cellH_ = std::max<double>(1, (double(box_.maxy) - box_.miny + 1) / cells_);
    starts_.assign(size_t(cells_) * cells_ + 2, 0);
    for (int32_t j = 0; j < b->count; ++j) ForCells(SlackBox((*b)[j]), [&](size_t c) { ++starts_[c + 2]; });
    for (size_t c = 2; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    edges_.resize(size_t(starts_.back()));
    for (int32_t j = 0; j < b->count; ++j)
      ForCells(SlackBox((*b)[j]), [&](size_t c) { edges_[size_t(starts_[c + 1]++)] = j; });
    stamp_.assign(size_t(b->count), -1);
  }

  // The edges of B near edge i of A (their grown boxes meet), ascending.
  const std::vector<int32_t>& Near(const Heiro* a, const Heiro* b, int32_t i) {
    found_.clear();
    const MinMaxRect e = SlackBox((*a)[i]);
    if (!BoxesMeet(e, box_)) return found_;
    ForCells(e, [&](size_t c) {
      for (int32_t k = starts_[c]; k < starts_[c + 1]; ++k) {
        const int32_t j = edges_[size_t(k)];
        if (stamp_[size_t(j)] == i) continue;
        stamp_[size_t(j)] = i;
        if (BoxesMeet(e, SlackBox((*b)[j]))) found_.push_back(j);
      }
    });
    std::sort(found_.begin(), found_.end());
    return found_;
  }

 private:
  int Cell(double v, int32_t origin, double size) const {
    return std::clamp(int((v - origin) / size), 0, cells_ - 1);
  }
  template <typename Fn>
  void ForCells(const MinMaxRect& e, Fn fn) {
    int x0 = Cell(e.minx, box_.minx, cellW_), x1 = Cell(e.maxx, box_.minx, cellW_);
    int y0 = Cell(e.miny, box_.miny, cellH_), y1 = Cell(e.maxy, box_.miny, cellH_);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) fn(size_t(y) * size_t(cells_) + size_t(x));
  }

  MinMaxRect box_;
  int cells_;
  double cellW_, cellH_;
  std::vector<int32_t> starts_;  // each cell's first edge, and the end
  std::vector<int32_t> edges_;
  std::vector<int32_t> stamp_;
  std::vector<int32_t> found_;
};

// Adds the points unless the same coordinates are listed already.
void AddPoints(std::vector<FmtXY>& list, const FmtXY* pts, int n) {
  for (int k = 0; k < n; ++k) {
    bool listed = false;
    for (size_t m = 0; m < list.size() && !listed; ++m) listed = list[m].x == pts[k].x && list[m].y == pts[k].y;
    if (!listed) list.push_back(pts[k]);
  }
}

// The common points of A and B in (i, j) order.
void CrossingList(const Heiro* a, const Heiro* b, std::vector<FmtXY>& list) {
  FmtXY pts[kCrossPointsMax];
  if (VoidBoolPlain()) {
    for (int32_t i = 0; i < a->count; ++i)
      for (int32_t j = 0; j < b->count; ++j) AddPoints(list, pts, HeiroEdgePairPoints(a, i, b, j, pts));
    return;
  }
  if (a->count <= kFewEdges || b->count <= kFewEdges) {
    // A few edges on either side: each pair's boxes are compared directly,
    // by the same reach the grid gives them. An edge of A whose box grown
    // by its slack misses B's box grown by the largest is passed over: the
    // box grown by both slacks is worked out once.
    const MinMaxRect nearB = Grown(b->box, kArcSlack);
    const MinMaxRect nearLine = Grown(nearB, kLineSlack), nearArc = Grown(nearB, kArcSlack);
    for (int32_t i = 0; i < a->count; ++i) {
      const HeiroVertex& v = (*a)[i];
      if (!BoxesMeet(v.edgeBox, IsArc(v) ? nearArc : nearLine)) continue;
      const MinMaxRect e = SlackBox(v);
      for (int32_t j = 0; j < b->count; ++j)
        if (BoxesMeet(e, SlackBox((*b)[j])))
          AddPoints(list, pts, HeiroEdgePairPoints(a, i, b, j, pts));
    }
    return;
  }
  EdgeGrid grid(b);
  for (int32_t i = 0; i < a->count; ++i)
    for (int32_t j : grid.Near(a, b, i)) AddPoints(list, pts, HeiroEdgePairPoints(a, i, b, j, pts));
}

// Inserts p into the first edge of h that holds it.
Heiro* SplitFirstEdge(Heiro* h, FmtXY p) {
  for (int32_t i = 0; i < h->count; ++i)
    if (HeiroPointOnEdge(p.x, p.y, h, i)) return HeiroSplitEdge(h, i, p);
  return h;
}

// Inserts p after vertex e, on e's edge (which holds it).
Heiro* InsertSplitVertex(Heiro* h, int32_t e, FmtXY p) { return HeiroInsert(h, HeiroSplitVertex((*h)[e], p), e + 1); }

// True when edge i's start and midpoint both lie further than the inside
// test's 5 units outside BOX, so both are outside whatever contour it holds:
// a line's midpoint lies within its ends' box, an arc's within its circle's
// box (one unit more for the rounding).
bool EdgeOffBox(const Heiro* h, int32_t i, const MinMaxRect& box) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  int64_t x0 = std::min(v.x, w.x), y0 = std::min(v.y, w.y), x1 = std::max(v.x, w.x), y1 = std::max(v.y, w.y);
  if (v.kind != kHeiroLine) {
    if (v.kind != kHeiroArcCcw && v.kind != kHeiroArcCw) return false;
    const int64_t r = std::llabs(int64_t{v.radius}) + 1;
    x0 = std::min(x0, v.cx - r);
    y0 = std::min(y0, v.cy - r);
    x1 = std::max(x1, v.cx + r);
    y1 = std::max(y1, v.cy + r);
  }
  constexpr int64_t kInsideReach = kGeoNearUnits;
  return x1 < int64_t{box.minx} - kInsideReach || x0 > int64_t{box.maxx} + kInsideReach ||
         y1 < int64_t{box.miny} - kInsideReach || y0 > int64_t{box.maxy} + kInsideReach;
}

}  // namespace

int32_t HeiroFindVertex(const Heiro* h, FmtXY p) {
  for (int32_t i = 0; i < h->count; ++i)
    if (IsNearlyPoint((*h)[i].x, (*h)[i].y, p.x, p.y)) return i;
  return -1;
}

Heiro* HeiroSplitEdge(Heiro* h, int32_t i, FmtXY p) {
  if (HeiroFindVertex(h, p) >= 0) return h;
  for (int32_t k = 0; k < h->count; ++k) {
    int32_t e = (i + k) % h->count;
    if (HeiroPointOnEdge(p.x, p.y, h, e)) return InsertSplitVertex(h, e, p);
  }
  return h;
}

int HeiroSplitAtCrossings(Heiro** a, Heiro** b, std::vector<FmtXY>* points) {
  if (points) points->clear();
  if (!BoxesMeet(Grown((*a)->box, 5), (*b)->box)) return 0;
  // This thread's list, kept from one split to the next (nothing called
  // here splits again).
  thread_local std::vector<FmtXY> list;
  list.clear();
  CrossingList(*a, *b, list);
  if (list.empty()) return 0;
  if (points) points->assign(list.begin(), list.end());
  auto fail = [&] {
    HeiroFree(*a);
    HeiroFree(*b);
    *a = *b = nullptr;
    return -1;
  };
  if (!VoidBoolPlain()) {
    // All points at once (see split_insert.cpp).
    MinMaxRect box{kHeiroEmptyBoxMin, kHeiroEmptyBoxMin, kHeiroEmptyBoxMax, kHeiroEmptyBoxMax};
    for (FmtXY p : list) HeiroCover(box, MinMaxRect{p.x, p.y, p.x, p.y});
    const int32_t n = int32_t(list.size());
    if (!(*a = HeiroInsertSplitPoints(*a, list.data(), n, box))) return fail();
    if (!(*b = HeiroInsertSplitPoints(*b, list.data(), n, box))) return fail();
    return 1;
  }
  for (FmtXY p : list) {
    if (!(*a = SplitFirstEdge(*a, p))) return fail();
    if (!(*b = SplitFirstEdge(*b, p))) return fail();
  }
  return 1;
}

int HeiroAnyPointIs(HeiroPointStatuses& a, int s, const std::vector<FmtXY>* first) {
  const Heiro* h = a.contour();
  const MinMaxRect& box = a.againstBox();
  // Any order of the points gives the answer: first those the test answers
  // outside without a ray, then the midpoints on either side of the given
  // points (where the contours cross, one side is often inside), then all.
  if (s == -1)
    for (int32_t i = 0; i < h->count; ++i)
      if (HeiroOffBox((*h)[i].x, (*h)[i].y, box)) return 1;
  constexpr size_t kFirstAsked = 4;
  for (size_t k = 0; first && k < first->size() && k < kFirstAsked; ++k) {
    const FmtXY p = (*first)[k];
    for (int32_t i = 0; i < h->count; ++i) {
      if ((*h)[i].x != p.x || (*h)[i].y != p.y) continue;
      if (a.Mid(i) == s || a.Mid(i > 0 ? i - 1 : h->count - 1) == s) return 1;
      break;
    }
  }
  const bool skipFar = s != -1 && !VoidBoolPlain();
  for (int32_t i = 0; i < h->count; ++i) {
    if (skipFar && EdgeOffBox(h, i, box)) continue;
    if (a.Vertex(i) == s || a.Mid(i) == s) return 1;
  }
  return 0;
}

int HeiroAnyPointIs(const Heiro* a, HeiroInsideTester& inside, int s) {
  HeiroPointStatuses statuses(a, inside);
  return HeiroAnyPointIs(statuses, s);
}

int HeiroAnyPointIs(const Heiro* a, const Heiro* b, int s) {
  HeiroInsideTester inside(b, a->box);
  return HeiroAnyPointIs(a, inside, s);
}

namespace {

int32_t StartEdge(HeiroPointStatuses& a, int midStatus) {
  const Heiro* h = a.contour();
  for (int32_t i = 0; i < h->count; ++i) {
    if ((*h)[i].mark || (*h)[HeiroNext(h, i)].mark) continue;
    if (a.Vertex(i) == 1) continue;
    if (a.Mid(i) == midStatus) return i;
  }
  return -1;
}

}  // namespace

int32_t HeiroUnionStart(HeiroPointStatuses& a) { return StartEdge(a, -1); }
int32_t HeiroIntersectionStart(HeiroPointStatuses& a) { return StartEdge(a, 1); }

HeiroVertex HeiroReversedVertex(const Heiro* b, int32_t j) {
  const HeiroVertex& prev = (*b)[j > 0 ? j - 1 : b->count - 1];
  return MakeHeiroVertex((*b)[j].x, (*b)[j].y, ReverseArcKind(prev.kind), prev.cx, prev.cy, prev.radius);
}

void HeiroClearMarks(Heiro* h) {
  for (int32_t i = 0; i < h->count; ++i) (*h)[i].mark = 0;
}
