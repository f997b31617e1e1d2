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
//     share the y of the point (pads on one row).
// (4) Two contours whose edges all stay clear do not meet: each lies wholly
//     on one side of the other, the side of any of its vertices.
#include "core/void/contour_clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/void/void_box.h"

namespace {

constexpr double kAngleSlack = 1e-9;
constexpr double kSideNear = 16;
// Heights of the rays tried in turn, from a point kClearReach from every
// edge: all of them pass on its side (note 3).
constexpr double kRayHeights[] = {0.5, 100.5, -99.5, 200.5};

int32_t Next(const Heiro* h, int32_t i) { return i + 1 < h->count ? i + 1 : 0; }

bool IsArc(int32_t kind) { return kind == kHeiroArcCcw || kind == kHeiroArcCw; }

double Angle(double y, double x) {
  double a = std::atan2(y, x);
  return a < 0 ? a + kGeoTwoPi : a;
}

int32_t Clamped(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The arc of an edge as the crossing rules read it: counterclockwise from s
// to e about the centre, a full circle when the edge returns to its vertex.
struct ArcSpan {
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

ArcSpan ArcOf(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[Next(h, i)];
  const bool ccw = v.kind == kHeiroArcCcw;
  const HeiroVertex& s = ccw ? v : w;
  const HeiroVertex& e = ccw ? w : v;
  ArcSpan a{double(v.cx), double(v.cy), double(v.radius), FmtXY{s.x, s.y}, FmtXY{e.x, e.y},
            v.x == w.x && v.y == w.y, 0, 0};
  a.from = Angle(s.y - a.cy, s.x - a.cx);
  a.span = Angle(e.y - a.cy, e.x - a.cx) - a.from;
  if (a.span < 0) a.span += kGeoTwoPi;
  return a;
}

double Dist(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// The range of distances from Q to the points of the arc (note 2).
void RangeTo(const ArcSpan& a, double qx, double qy, double* lo, double* hi) {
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

bool ArcClearOfCircle(const ArcSpan& a, double cx, double cy, double r) {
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
bool ArcClearOfSegment(const ArcSpan& a, FmtXY p, FmtXY q) {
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

// Crossings of edge i with the ray right of p at height yr, -1 when unsure
// (note 3).
int CrossingsRight(const Heiro* h, int32_t i, const MinMaxRect& hull, FmtXY p, double yr) {
  if (hull.miny > yr || hull.maxy < yr || hull.maxx < p.x) return 0;
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[Next(h, i)];
  if (v.kind == kHeiroLine) {
    if ((v.y > yr) == (w.y > yr)) return 0;
    double x = v.x + (yr - v.y) * (double(w.x) - v.x) / (double(w.y) - v.y);
    return x > p.x ? 1 : 0;
  }
  if (!IsArc(v.kind) || v.radius <= 0) return -1;
  if (std::fabs(v.y - yr) < kSideNear || std::fabs(w.y - yr) < kSideNear) return -1;
  double dy = yr - v.cy, r = v.radius;
  if (std::fabs(std::fabs(dy) - r) < kSideNear) return -1;
  if (std::fabs(dy) > r) return 0;
  ArcSpan arc = ArcOf(h, i);
  double dx = std::sqrt(r * r - dy * dy);
  int n = 0;
  for (double x : {v.cx - dx, v.cx + dx})
    if (x > p.x && arc.Holds(Angle(dy, x - v.cx))) ++n;
  return n;
}

}  // namespace

MinMaxRect HeiroEdgeHull(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[Next(h, i)];
  int64_t x0 = std::min(v.x, w.x), y0 = std::min(v.y, w.y), x1 = std::max(v.x, w.x), y1 = std::max(v.y, w.y);
  if (IsArc(v.kind)) {
    const int64_t r = std::llabs(int64_t{v.radius});
    x0 = std::min(x0, v.cx - r);
    y0 = std::min(y0, v.cy - r);
    x1 = std::max(x1, v.cx + r);
    y1 = std::max(y1, v.cy + r);
  }
  return MinMaxRect{Clamped(x0), Clamped(y0), Clamped(x1), Clamped(y1)};
}

bool HeiroEdgesClear(const Heiro* a, int32_t i, const Heiro* b, int32_t j) {
  if (!BoxesMeet(Grown(HeiroEdgeHull(a, i), kClearReach), HeiroEdgeHull(b, j))) return true;
  const HeiroVertex& v = (*a)[i];
  const HeiroVertex& w = (*a)[Next(a, i)];
  const HeiroVertex& p = (*b)[j];
  const HeiroVertex& q = (*b)[Next(b, j)];
  const bool lineA = v.kind == kHeiroLine, lineB = p.kind == kHeiroLine;
  if ((!lineA && (!IsArc(v.kind) || v.radius <= 0)) || (!lineB && (!IsArc(p.kind) || p.radius <= 0))) return false;
  if (lineA && lineB) return SegmentsClear(At(v), At(w), At(p), At(q));
  if (lineA) return ArcClearOfSegment(ArcOf(b, j), At(v), At(w));
  if (lineB) return ArcClearOfSegment(ArcOf(a, i), At(p), At(q));
  ArcSpan x = ArcOf(a, i), y = ArcOf(b, j);
  return ArcClearOfCircle(x, y.cx, y.cy, y.r) || ArcClearOfCircle(y, x.cx, x.cy, x.r);
}

ContourRows::ContourRows(const Heiro* h) : h_(h) {
  hulls_.reserve(size_t(h->count));
  MinMaxRect box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
  for (int32_t i = 0; i < h->count; ++i) {
    hulls_.push_back(HeiroEdgeHull(h, i));
    const MinMaxRect& e = hulls_.back();
    box = MinMaxRect{std::min(box.minx, e.minx), std::min(box.miny, e.miny), std::max(box.maxx, e.maxx),
                     std::max(box.maxy, e.maxy)};
  }
  edges_.resize(1);
  if (h->count == 0) return;
  rows_ = std::max(1, int(std::sqrt(double(h->count))));
  y0_ = double(box.miny) - kClearReach;
  rowH_ = std::max(1.0, (double(box.maxy) + kClearReach - y0_ + 1) / rows_);
  edges_.resize(size_t(rows_));
  for (int32_t i = 0; i < h->count; ++i) {
    const MinMaxRect& e = hulls_[size_t(i)];
    for (int r = Row(double(e.miny) - kClearReach); r <= Row(double(e.maxy) + kClearReach); ++r)
      edges_[size_t(r)].push_back(i);
  }
}

int ContourRows::Row(double y) const { return std::clamp(int(std::floor((y - y0_) / rowH_)), 0, rows_ - 1); }

bool ContourRows::NearEdge(const MinMaxRect& box) const {
  for (int r = Row(box.miny); r <= Row(box.maxy); ++r)
    for (int32_t i : edges_[size_t(r)])
      if (BoxesMeet(Grown(hulls_[size_t(i)], kClearReach), box)) return true;
  return false;
}

bool ContourRows::ClearOf(const Heiro* g) const {
  std::vector<int32_t> seen(hulls_.size(), -1);
  for (int32_t j = 0; j < g->count; ++j) {
    const MinMaxRect e = HeiroEdgeHull(g, j);
    for (int r = Row(e.miny); r <= Row(e.maxy); ++r)
      for (int32_t i : edges_[size_t(r)]) {
        if (seen[size_t(i)] == j) continue;
        seen[size_t(i)] = j;
        if (!HeiroEdgesClear(h_, i, g, j)) return false;
      }
  }
  return true;
}

int ContourRows::Side(FmtXY p) const {
  for (double above : kRayHeights) {
    const double yr = p.y + above;
    int crossings = 0;
    bool sure = true;
    for (int32_t i : edges_[size_t(Row(yr))]) {
      int n = CrossingsRight(h_, i, hulls_[size_t(i)], p, yr);
      if (n < 0) {
        sure = false;
        break;
      }
      crossings += n;
    }
    if (sure) return crossings % 2 ? 1 : -1;
  }
  return 0;
}

ContourPlace HeiroPlaceClear(const ContourRows& a, const ContourRows& b) {
  const Heiro* ha = a.contour();
  const Heiro* hb = b.contour();
  if (ha->count == 0 || hb->count == 0) return ContourPlace::kUnknown;
  if (!(ha->count >= hb->count ? a.ClearOf(hb) : b.ClearOf(ha))) return ContourPlace::kUnknown;
  int first = b.Side(At((*ha)[0]));
  if (first == 0) return ContourPlace::kUnknown;
  if (first == 1) return ContourPlace::kFirstInside;
  int second = a.Side(At((*hb)[0]));
  if (second == 0) return ContourPlace::kUnknown;
  return second == 1 ? ContourPlace::kSecondInside : ContourPlace::kApart;
}
