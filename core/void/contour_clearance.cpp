// Clearance and sides of contours from their vertices (see
// contour_clearance.h).
//
// NOTES ON THE DESIGN
//
// (1) The crossing rules find a common point of two edges only where it lies
//     on both within their tolerances: a line's extent and 5 units, an arc's
//     circle within its ends' angles or 5 units from an end, 500 units for
//     arcs of one circle. Edges whose points all lie further apart than
//     kClearReach give none.
// (2) An arc's distance from a point Q, as it runs along its circle, grows
//     from the circle's point nearest Q to the farthest and falls back: over
//     the arc it ranges between its ends' distances, widened to the nearest
//     (farthest) point where the arc holds it. The ends are taken both as the
//     vertices and as their directions on the circle, as the rules read them.
//     An arc whose range keeps kClearReach from a circle's radius stays clear
//     of that circle and of every arc of it.
// (3) A side is told by counting crossings right of the point with a ray a
//     whole number and a half of units above or below it, so no vertex lies
//     on it and a line's crossing is exact; a point kClearReach from every
//     edge lies on the side of every point within 200 units. An arc end or
//     tangent within 16 units of a ray (ends may lie a few units off their
//     circle) leaves that ray unsure, and the next is tried: vertices often
//     share the y of the point (pads on one row). Away from the ends, where a
//     crossing lies on the arc is told by the signs of its cross products
//     with the ends' directions (the arc's half, from the exact cross product
//     of the ends': near a side's end the other sign decides).
// (4) Two contours whose edges all stay clear do not meet: each lies wholly
//     on one side of the other, the side of any of its vertices.
// (5) Hulls and rows depend on the vertices' positions, kinds, centres and
//     radii alone: rows made once serve while the contour keeps its
//     vertices (the book of a working set keeps them for its clean regions).
// (6) So the rows of one contour serve any contour whose vertices hold the
//     same position, kind, centre and radius words, in order: a thread keeps
//     the layouts of the last contours of many edges it made rows for, each
//     with those words, and hands a layout on only when every word matches.
//     The cuts of an offset by bands copy the outline and the holes near a
//     cut cut after cut without changing them.
#include "core/void/contour_clearance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "core/void/edge_cross.h"
#include "core/void/heiro.h"
#include "core/void/heiro_bool.h"
#include "core/void/void_box.h"

namespace {

constexpr double kAngleSlack = 1e-9;
// Contours of up to this many edges are scanned whole instead of by rows.
constexpr int32_t kFewEdges = 16;
constexpr double kSideNear = 16;
// Heights of the rays tried in turn, from a point kClearReach from every
// edge: all of them pass on its side (note 3).
constexpr double kRayHeights[] = {0.5, 100.5, -99.5, 200.5};

double Angle(double y, double x) {
  double a = std::atan2(y, x);
  return a < 0 ? a + kGeoTwoPi : a;
}

int32_t Clamped(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The arc of an edge as the crossing rules read it: counterclockwise from s
// to e about the centre, a full circle when the edge returns to its vertex.
struct EdgeArc {
  double cx, cy, r;
  FmtXY s, e;
  bool full;
  double from, span;  // start direction and sweep, radians

  bool Holds(double a) const {
    if (full) return true;
    double d = a - from;
    if (d < 0) d += kGeoTwoPi;
    return d <= span + kAngleSlack || d >= kGeoTwoPi - kAngleSlack;
  }
};

EdgeArc ArcOf(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  const bool ccw = v.kind == kHeiroArcCcw;
  const HeiroVertex& s = ccw ? v : w;
  const HeiroVertex& e = ccw ? w : v;
  EdgeArc a{double(v.cx), double(v.cy), double(v.radius), FmtXY{s.x, s.y}, FmtXY{e.x, e.y},
            v.x == w.x && v.y == w.y, 0, 0};
  a.from = Angle(s.y - a.cy, s.x - a.cx);
  a.span = Angle(e.y - a.cy, e.x - a.cx) - a.from;
  if (a.span < 0) a.span += kGeoTwoPi;
  return a;
}

double Dist(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// The range of distances from Q to the points of the arc (note 2).
void RangeTo(const EdgeArc& a, double qx, double qy, double* lo, double* hi) {
  *lo = std::numeric_limits<double>::max();
  *hi = 0;
  auto take = [&](double d) {
    *lo = std::min(*lo, d);
    *hi = std::max(*hi, d);
  };
  for (FmtXY p : {a.s, a.e}) {
    take(Dist(p.x, p.y, qx, qy));
    double l = Dist(a.cx, a.cy, p.x, p.y);
    if (l > 0) take(Dist(a.cx + (p.x - a.cx) * a.r / l, a.cy + (p.y - a.cy) * a.r / l, qx, qy));
  }
  double t = Dist(a.cx, a.cy, qx, qy);
  if (t < 1) {
    take(a.r - 1);
    take(a.r + 1);
    return;
  }
  double toward = Angle(qy - a.cy, qx - a.cx);
  if (a.Holds(toward)) take(std::fabs(t - a.r));
  if (a.Holds(toward < kGeoPi ? toward + kGeoPi : toward - kGeoPi)) take(t + a.r);
}

bool ArcClearOfCircle(const EdgeArc& a, double cx, double cy, double r) {
  double lo, hi;
  RangeTo(a, cx, cy, &lo, &hi);
  return hi < r - kClearReach || lo > r + kClearReach;
}

double SegmentDist(double px, double py, FmtXY a, FmtXY b) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return Dist(a.x + t * dx, a.y + t * dy, px, py);
}

// The full circle of A against the segment: all of it beyond, or all of the
// segment well inside.
bool ArcClearOfSegment(const EdgeArc& a, FmtXY p, FmtXY q) {
  double near = SegmentDist(a.cx, a.cy, p, q);
  double far = std::max(Dist(a.cx, a.cy, p.x, p.y), Dist(a.cx, a.cy, q.x, q.y));
  return near > a.r + kClearReach || far < a.r - kClearReach;
}

int Orientation(FmtXY a, FmtXY b, FmtXY c) {
  int64_t v = (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
  return (v > 0) - (v < 0);
}

bool SegmentsClear(FmtXY a, FmtXY b, FmtXY c, FmtXY d) {
  int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 * o2 <= 0 && o3 * o4 <= 0) return false;  // they meet, or lie on one line
  return std::min({SegmentDist(a.x, a.y, c, d), SegmentDist(b.x, b.y, c, d), SegmentDist(c.x, c.y, a, b),
                   SegmentDist(d.x, d.y, a, b)}) > kClearReach;
}

FmtXY At(const HeiroVertex& v) { return FmtXY{v.x, v.y}; }

MinMaxRect Cover(const MinMaxRect& a, const MinMaxRect& b) {
  return MinMaxRect{std::min(a.minx, b.minx), std::min(a.miny, b.miny), std::max(a.maxx, b.maxx),
                    std::max(a.maxy, b.maxy)};
}

bool EdgesClear(const Heiro* a, int32_t i, const MinMaxRect& hullA, const Heiro* b, int32_t j,
                const MinMaxRect& hullB) {
  if (!BoxesMeet(Grown(hullA, kClearReach), hullB)) return true;
  const HeiroVertex& v = (*a)[i];
  const HeiroVertex& w = (*a)[HeiroNext(a, i)];
  const HeiroVertex& p = (*b)[j];
  const HeiroVertex& q = (*b)[HeiroNext(b, j)];
  const bool lineA = v.kind == kHeiroLine, lineB = p.kind == kHeiroLine;
  if ((!lineA && (!HeiroIsArc(v.kind) || v.radius <= 0)) || (!lineB && (!HeiroIsArc(p.kind) || p.radius <= 0)))
    return false;
  if (lineA && lineB) return SegmentsClear(At(v), At(w), At(p), At(q));
  if (lineA) return ArcClearOfSegment(ArcOf(b, j), At(v), At(w));
  if (lineB) return ArcClearOfSegment(ArcOf(a, i), At(p), At(q));
  EdgeArc x = ArcOf(a, i), y = ArcOf(b, j);
  return ArcClearOfCircle(x, y.cx, y.cy, y.r) || ArcClearOfCircle(y, x.cx, x.cy, x.r);
}

// Whether the point of the circle of the arc from v to w in the direction
// (qx, qy) from the centre lies on the arc (counterclockwise from s to e), by
// the signs of cross products with the ends' directions: sure for a point
// away from the ends (note 3).
bool HoldsDirection(const HeiroVertex& v, const HeiroVertex& w, double qx, double qy) {
  if (v.x == w.x && v.y == w.y) return true;
  const bool ccw = v.kind == kHeiroArcCcw;
  const HeiroVertex& s = ccw ? v : w;
  const HeiroVertex& e = ccw ? w : v;
  const int64_t sx = int64_t{s.x} - v.cx, sy = int64_t{s.y} - v.cy, ex = int64_t{e.x} - v.cx, ey = int64_t{e.y} - v.cy;
  const int64_t se = sx * ey - sy * ex;
  const bool atMostHalf = se > 0 || (se == 0 && sx * ex + sy * ey > 0);
  const bool afterStart = double(sx) * qy - double(sy) * qx >= 0;
  const bool beforeEnd = qx * double(ey) - qy * double(ex) >= 0;
  return atMostHalf ? afterStart && beforeEnd : afterStart || beforeEnd;
}

// Crossings of edge i with the ray right of p at height yr, -1 when unsure
// (note 3).
int CrossingsRight(const Heiro* h, int32_t i, const MinMaxRect& hull, FmtXY p, double yr) {
  if (hull.miny > yr || hull.maxy < yr || hull.maxx < p.x) return 0;
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  if (v.kind == kHeiroLine) {
    if ((v.y > yr) == (w.y > yr)) return 0;
    double x = v.x + (yr - v.y) * (double(w.x) - v.x) / (double(w.y) - v.y);
    return x > p.x ? 1 : 0;
  }
  if (!HeiroIsArc(v.kind) || v.radius <= 0) return -1;
  if (std::fabs(v.y - yr) < kSideNear || std::fabs(w.y - yr) < kSideNear) return -1;
  double dy = yr - v.cy, r = v.radius;
  if (std::fabs(std::fabs(dy) - r) < kSideNear) return -1;
  if (std::fabs(dy) > r) return 0;
  double dx = std::sqrt(r * r - dy * dy);
  int n = 0;
  for (double x : {-dx, dx})
    if (v.cx + x > p.x && HoldsDirection(v, w, x, dy)) ++n;
  return n;
}

}  // namespace

MinMaxRect HeiroEdgeHull(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  MinMaxRect b{std::min(v.x, w.x), std::min(v.y, w.y), std::max(v.x, w.x), std::max(v.y, w.y)};
  if (!HeiroIsArc(v.kind)) return b;
  const int64_t r = std::llabs(int64_t{v.radius});
  b.minx = std::min(b.minx, Clamped(v.cx - r));
  b.miny = std::min(b.miny, Clamped(v.cy - r));
  b.maxx = std::max(b.maxx, Clamped(v.cx + r));
  b.maxy = std::max(b.maxy, Clamped(v.cy + r));
  return b;
}

bool HeiroEdgesClear(const Heiro* a, int32_t i, const Heiro* b, int32_t j) {
  return EdgesClear(a, i, HeiroEdgeHull(a, i), b, j, HeiroEdgeHull(b, j));
}

namespace {

ContourRows::Layout MakeLayout(const Heiro* h) {
  ContourRows::Layout l;
  l.hulls.reserve(size_t(h->count));
  MinMaxRect box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
  for (int32_t i = 0; i < h->count; ++i) {
    l.hulls.push_back(HeiroEdgeHull(h, i));
    box = Cover(box, l.hulls.back());
  }
  // A few edges make one row, listed by nothing.
  if (h->count <= kFewEdges) return l;
  l.rows = int(std::sqrt(double(h->count)));
  l.y0 = double(box.miny) - kClearReach;
  l.rowH = std::max(1.0, (double(box.maxy) + kClearReach - l.y0 + 1) / l.rows);
  const auto row = [&](double y) { return std::clamp(int(std::floor((y - l.y0) / l.rowH)), 0, l.rows - 1); };
  l.rowStart.assign(size_t(l.rows) + 1, 0);
  // Each edge's first and last row, worked out once: the rows are built for
  // every cut of a void and a row's arithmetic was most of the cost.
  std::vector<std::pair<int, int>> spans(size_t(h->count));
  for (int32_t i = 0; i < h->count; ++i) {
    const MinMaxRect& e = l.hulls[size_t(i)];
    spans[size_t(i)] = {row(double(e.miny) - kClearReach), row(double(e.maxy) + kClearReach)};
    for (int r = spans[size_t(i)].first; r <= spans[size_t(i)].second; ++r) ++l.rowStart[size_t(r) + 1];
  }
  for (int r = 0; r < l.rows; ++r) l.rowStart[size_t(r) + 1] += l.rowStart[size_t(r)];
  l.rowEdges.resize(size_t(l.rowStart.back()));
  std::vector<int32_t> fill(l.rowStart.begin(), l.rowStart.end() - 1);
  for (int32_t i = 0; i < h->count; ++i)
    for (int r = spans[size_t(i)].first; r <= spans[size_t(i)].second; ++r) l.rowEdges[size_t(fill[size_t(r)]++)] = i;
  return l;
}

// The words of a vertex the layout reads (note 6).
struct Shape {
  int32_t x, y, kind, cx, cy, radius;
};
static_assert(offsetof(HeiroVertex, x) == 0 && offsetof(HeiroVertex, radius) + sizeof(int32_t) == sizeof(Shape));

bool SameShape(const Heiro* h, const std::vector<Shape>& shape) {
  if (size_t(h->count) != shape.size()) return false;
  const HeiroVertex* v = h->Vertices();
  for (size_t i = 0; i < shape.size(); ++i)
    if (std::memcmp(&v[i], &shape[i], sizeof(Shape)) != 0) return false;
  return true;
}

// The layouts kept on this thread: at most so many, of so many edges in all
// (a few megabytes), the one used longest ago given up first; a contour of
// more edges than a quarter of that is not kept.
constexpr size_t kKeptLayouts = 32;
constexpr size_t kKeptEdges = size_t{1} << 17;

std::shared_ptr<const ContourRows::Layout> LayoutOf(const Heiro* h) {
  const size_t edges = size_t(h->count);
  if (h->count <= kFewEdges || edges > kKeptEdges / 4)
    return std::make_shared<const ContourRows::Layout>(MakeLayout(h));
  struct Kept {
    std::vector<Shape> shape;
    std::shared_ptr<const ContourRows::Layout> layout;
    uint64_t used = 0;
  };
  thread_local std::vector<Kept> kept;
  thread_local uint64_t clock = 0;
  thread_local size_t keptEdges = 0;
  for (Kept& k : kept)
    if (SameShape(h, k.shape)) {
      k.used = ++clock;
      return k.layout;
    }
  auto layout = std::make_shared<const ContourRows::Layout>(MakeLayout(h));
  while (!kept.empty() && (kept.size() >= kKeptLayouts || keptEdges + edges > kKeptEdges)) {
    auto oldest = std::min_element(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    keptEdges -= oldest->shape.size();
    kept.erase(oldest);
  }
  Kept& k = kept.emplace_back();
  const HeiroVertex* v = h->Vertices();
  k.shape.resize(edges);
  for (size_t i = 0; i < edges; ++i) std::memcpy(&k.shape[i], &v[i], sizeof(Shape));
  k.layout = layout;
  k.used = ++clock;
  keptEdges += edges;
  return layout;
}

}  // namespace

ContourRows::ContourRows(const Heiro* h) : h_(h), layout_(LayoutOf(h)) {}

int ContourRows::Row(double y) const {
  return std::clamp(int(std::floor((y - layout_->y0) / layout_->rowH)), 0, layout_->rows - 1);
}

template <typename Fn>
bool ContourRows::AnyInRow(int r, Fn fn) const {
  const Layout& l = *layout_;
  if (l.rowStart.empty()) {
    for (int32_t i = 0; i < h_->count; ++i)
      if (fn(i)) return true;
    return false;
  }
  for (int32_t k = l.rowStart[size_t(r)]; k < l.rowStart[size_t(r) + 1]; ++k)
    if (fn(l.rowEdges[size_t(k)])) return true;
  return false;
}

bool ContourRows::NearEdge(const MinMaxRect& box) const {
  for (int r = Row(box.miny); r <= Row(box.maxy); ++r)
    if (AnyInRow(r, [&](int32_t i) { return BoxesMeet(Grown(Hull(i), kClearReach), box); })) return true;
  return false;
}

int ContourRows::Side(FmtXY p) const {
  for (double above : kRayHeights) {
    const double yr = p.y + above;
    int crossings = 0;
    bool unsure = AnyInRow(Row(yr), [&](int32_t i) {
      int n = CrossingsRight(h_, i, Hull(i), p, yr);
      crossings += n;
      return n < 0;
    });
    if (!unsure) return crossings % 2 ? 1 : -1;
  }
  return 0;
}

bool ContourRows::ClearWithin(const Heiro* h) const {
  return h->count > 0 && !NearEdge(h->box) && Side(At((*h)[0])) == 1;
}

namespace {

// The side of a contour of a few edges (as ContourRows::Side), its edges'
// hulls made on the way.
int SideByScan(const Heiro* h, FmtXY p) {
  for (double above : kRayHeights) {
    const double yr = p.y + above;
    int crossings = 0;
    bool sure = true;
    for (int32_t i = 0; i < h->count && sure; ++i) {
      int n = CrossingsRight(h, i, HeiroEdgeHull(h, i), p, yr);
      sure = n >= 0;
      crossings += n;
    }
    if (sure) return crossings % 2 ? 1 : -1;
  }
  return 0;
}

int SideOf(const Heiro* h, FmtXY p) { return h->count > kFewEdges ? ContourRows(h).Side(p) : SideByScan(h, p); }

ContourPlace PlaceOf(int firstSide, int secondSide) {
  if (firstSide == 0 || secondSide == 0) return ContourPlace::kUnknown;
  if (firstSide == 1) return ContourPlace::kFirstInside;
  return secondSide == 1 ? ContourPlace::kSecondInside : ContourPlace::kApart;
}

// How SMALL lies to the contour of ROWS (no more edges than it), as
// HeiroPlaceClear tells it with the small one first.
ContourPlace PlaceOfSmall(const Heiro* small, const ContourRows& rows) {
  const Heiro* large = rows.contour();
  if (small->count == 0 || large->count == 0) return ContourPlace::kUnknown;
  // Each edge of the small one against the large one's edges in its rows.
  for (int32_t j = 0; j < small->count; ++j) {
    const MinMaxRect e = HeiroEdgeHull(small, j);
    for (int r = rows.Row(e.miny); r <= rows.Row(e.maxy); ++r)
      if (rows.AnyInRow(r, [&](int32_t i) { return !EdgesClear(large, i, rows.Hull(i), small, j, e); }))
        return ContourPlace::kUnknown;
  }
  const int smallSide = rows.Side(At((*small)[0]));
  return PlaceOf(smallSide, smallSide == -1 ? SideOf(small, At((*large)[0])) : -1);
}

ContourPlace Swapped(ContourPlace p) {
  if (p == ContourPlace::kFirstInside) return ContourPlace::kSecondInside;
  if (p == ContourPlace::kSecondInside) return ContourPlace::kFirstInside;
  return p;
}

}  // namespace

bool HeiroSplitFindsNone(const ContourRows& a, const Heiro* b) {
  // Each edge of B against A's edges in its rows whose hulls come within
  // kClearReach of it: no further pair has a common point (note 1).
  const Heiro* h = a.contour();
  FmtXY pts[kCrossPointsMax];
  for (int32_t j = 0; j < b->count; ++j) {
    const MinMaxRect e = HeiroEdgeHull(b, j);
    for (int r = a.Row(e.miny); r <= a.Row(e.maxy); ++r)
      if (a.AnyInRow(r, [&](int32_t i) {
            return BoxesMeet(Grown(a.Hull(i), kClearReach), e) && HeiroEdgePairPoints(h, i, b, j, pts) != 0;
          }))
        return false;
  }
  return true;
}

ContourPlace HeiroPlaceClear(const Heiro* a, const Heiro* b) {
  const bool aSmall = a->count <= b->count;
  ContourRows rows(aSmall ? b : a);
  const ContourPlace p = PlaceOfSmall(aSmall ? a : b, rows);
  return aSmall ? p : Swapped(p);
}

ContourPlace HeiroPlaceClear(const Heiro* a, const ContourRows& b) {
  if (a->count <= b.contour()->count) return PlaceOfSmall(a, b);
  return HeiroPlaceClear(a, b.contour());
}

ContourPlace HeiroPlaceClear(const ContourRows& a, const Heiro* b) {
  if (b->count < a.contour()->count) return Swapped(PlaceOfSmall(b, a));
  return HeiroPlaceClear(a.contour(), b);
}
