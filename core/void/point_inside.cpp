// The inside test of a point against a contour (see point_inside.h).
//
// NOTES ON THE DESIGN
//
// (1) The test casts rays at 0.1 radian steps until one passes no vertex. A
//     contour can put a vertex on every ray; after 63 rays the answer comes
//     from the winding number, which needs no ray (the point is known to be
//     off the boundary by then).
// (2) Off the plain path each point passes over the edges whose reach box
//     (OnEdgeReach) misses it, the vertices far from its ray's line and the
//     edges whose grown reach box lies on one side of that line (RayLine).
// (3) Given a box Q of points, the tester lists once what those filters
//     leave for some point of Q and its first ray; an edge or vertex left
//     out is one they pass over for every point of Q, so a point of Q gets
//     the answer of the whole contour:
//     - an edge whose reach box misses Q holds no point of Q;
//     - from a point p of Q within 2^30 of the origin the first ray ends at
//       e with e - p = L (cos 0.1, sin 0.1) + f, |f| under one unit a
//       coordinate (no end is clamped), so the ray runs up and right: its
//       box starts at p, and an edge box wholly left of or below Q meets no
//       such ray's box. A vertex on the ray lies within 5 units of p, of e
//       or of a point between them, so not 5 units left of or below p;
//     - its direction differs from u = (cos 0.1, sin 0.1) by under 1e-8
//       radians, and every point c the filters look at (vertices, reach
//       boxes grown by 58) lies within 3 * 2^30 + 58 of p on either axis,
//       so c's distance across the ray's line differs from o(c) - o(p), o
//       the offset across u, by under 48 units. A vertex whose offset lies
//       over 64 beyond the range of Q's offsets is over 16 units from every
//       such line; an edge whose grown reach box's offsets lie over 48
//       beyond it lies on one side of every such line (the listing grows
//       the edge's extent before the clamp to 32 bits, a box holding the
//       reach box, whose offsets therefore lie beyond too).
//     When a listed vertex lies on the first ray, the plain test goes on to
//     the next ray: the tester does so with every edge and vertex. The reach
//     boxes of the edges not listed are worked out when a point first needs
//     them.
// (4) The listing passes over an edge at the cost of a box test when its
//     edge box lies left of or below Q (the box of every first ray from a
//     point of Q starts at the point, so the ray test's own box test passes
//     it over) and its extent ends over 6 units left of or below Q (so its
//     reach box misses Q and its vertex, within the extent, lies over 6
//     units left of or below every point of Q): the lists come out as the
//     tests of note 3 make them.
#include "core/void/point_inside.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/void/bool_switch.h"
#include "core/void/edge_cross.h"
#include "core/void/void_box.h"

namespace {

constexpr double kRayLength = 300000000;
constexpr double kRayStep = 0.1;
constexpr int kRayTries = 63;
// The on-edge rules' 5 units, and one more.
constexpr int32_t kOnEdgeReach = 6;
// How far beyond an edge's reach box a crossing the ray test counts can lie.
constexpr double kCrossReachMore = 58;

int64_t Square(int64_t v) { return v * v; }

int32_t Next(const Heiro* h, int32_t i) { return i + 1 < h->count ? i + 1 : 0; }

bool OffBox(int32_t x, int32_t y, const MinMaxRect& b) {
  return x < b.minx - 5 || x > b.maxx + 5 || y < b.miny - 5 || y > b.maxy + 5;
}

bool InBox(FmtXY p, const MinMaxRect& b) { return p.x >= b.minx && p.x <= b.maxx && p.y >= b.miny && p.y <= b.maxy; }

// Signed angle at p from a to b, in (-pi, pi].
double AngleAt(FmtXY p, double ax, double ay, double bx, double by) {
  ax -= p.x;
  ay -= p.y;
  bx -= p.x;
  by -= p.y;
  return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
}

// The angle edge i sweeps as seen from p (p off the edge).
double EdgeSweep(const Heiro* h, int32_t i, FmtXY p) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[Next(h, i)];
  double chord = AngleAt(p, v.x, v.y, w.x, w.y);
  if (v.kind == kHeiroLine) return chord;
  // The arc and its chord enclose a circular segment; a point inside it sees
  // the arc sweep one turn more than the chord (its sign the arc's turn).
  bool insideCircle = Square(int64_t(p.x) - v.cx) + Square(int64_t(p.y) - v.cy) < Square(v.radius);
  bool inSegment = false;
  if (insideCircle) {
    if (v.x == w.x && v.y == w.y) {
      inSegment = true;
    } else {
      FmtXY m = HeiroEdgeMidPoint(h, i);
      double ex = double(w.x) - v.x, ey = double(w.y) - v.y;
      double sideP = ex * (double(p.y) - v.y) - ey * (double(p.x) - v.x);
      double sideM = ex * (double(m.y) - v.y) - ey * (double(m.x) - v.x);
      inSegment = (sideP < 0) == (sideM < 0);
    }
  }
  if (!inSegment) return chord;
  return chord + (v.kind == kHeiroArcCcw ? kGeoTwoPi : -kGeoTwoPi);
}

int WindingInside(const Heiro* h, FmtXY p) {
  double sum = 0;
  for (int32_t i = 0; i < h->count; ++i) sum += EdgeSweep(h, i, p);
  return std::lround(sum / kGeoTwoPi) != 0 ? 1 : -1;
}

int32_t Saturated(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A line's ends' box, or an arc's circle's box and its ends.
struct EdgeExtent {
  int64_t x0, y0, x1, y1;
};

inline EdgeExtent Extent(const HeiroVertex& v, const HeiroVertex& w) {
  EdgeExtent e{std::min(v.x, w.x), std::min(v.y, w.y), std::max(v.x, w.x), std::max(v.y, w.y)};
  if (v.kind != kHeiroLine && v.radius > 0) {
    e.x0 = std::min<int64_t>(e.x0, int64_t{v.cx} - v.radius);
    e.y0 = std::min<int64_t>(e.y0, int64_t{v.cy} - v.radius);
    e.x1 = std::max<int64_t>(e.x1, int64_t{v.cx} + v.radius);
    e.y1 = std::max<int64_t>(e.y1, int64_t{v.cy} + v.radius);
  }
  return e;
}

// Where a point must lie for the on-edge rule of the edge to hold: its
// extent, within reach.
MinMaxRect OnEdgeReach(const EdgeExtent& e) {
  return MinMaxRect{Saturated(e.x0 - kOnEdgeReach), Saturated(e.y0 - kOnEdgeReach), Saturated(e.x1 + kOnEdgeReach),
                    Saturated(e.y1 + kOnEdgeReach)};
}

MinMaxRect OnEdgeReach(const HeiroVertex& v, const HeiroVertex& w) { return OnEdgeReach(Extent(v, w)); }

// A ray's line: a vertex further than 16 units from it lies on no part of
// the ray (the exact test allows 5), and an edge whose reach box (see
// OnEdgeReach), grown further, lies on one side of it crosses no part of it
// (every crossing point found lies on both, within 5 units of a line's ends'
// box or on the arc's circle).
class RayLine {
 public:
  RayLine(FmtXY p, FmtXY e) : p_(p), dx_(double(e.x) - p.x), dy_(double(e.y) - p.y) {
    reach_ = 16 * std::sqrt(dx_ * dx_ + dy_ * dy_);
  }
  bool MayHold(const HeiroVertex& v) const { return std::fabs(Side(v.x, v.y)) <= reach_; }
  bool MayCross(const MinMaxRect& reach) const {
    const double x0 = double(reach.minx) - kCrossReachMore, y0 = double(reach.miny) - kCrossReachMore;
    const double x1 = double(reach.maxx) + kCrossReachMore, y1 = double(reach.maxy) + kCrossReachMore;
    // The side is linear: its extremes over the box lie at two corners.
    double high = Side(dy_ > 0 ? x0 : x1, dx_ > 0 ? y1 : y0), low = Side(dy_ > 0 ? x1 : x0, dx_ > 0 ? y0 : y1);
    return high >= 0 && low <= 0;
  }

 private:
  double Side(double x, double y) const { return dx_ * (y - p_.y) - dy_ * (x - p_.x); }

  FmtXY p_;
  double dx_, dy_, reach_;
};

// The cosine and sine of each ray's direction, ray * kRayStep (worked out
// once, as each ray worked them out).
struct RayDirection {
  double cos, sin;
};

const std::array<RayDirection, kRayTries + 1>& RayDirections() {
  static const std::array<RayDirection, kRayTries + 1> directions = [] {
    std::array<RayDirection, kRayTries + 1> d{};
    for (int ray = 1; ray <= kRayTries; ++ray) {
      double t = ray * kRayStep;
      d[size_t(ray)] = RayDirection{std::cos(t), std::sin(t)};
    }
    return d;
  }();
  return directions;
}

// The strip the first rays from the points of a box Q sweep (see note 3).
class FirstRayStrip {
 public:
  // Q within this of the origin on both axes.
  static constexpr int32_t kCoordMax = 1 << 30;

  explicit FirstRayStrip(const MinMaxRect& q)
      : q_(q), cos_(RayDirections()[1].cos), sin_(RayDirections()[1].sin) {
    low_ = Across(q.maxx, q.miny);
    high_ = Across(q.minx, q.maxy);
  }
  bool MayHold(const HeiroVertex& v) const {
    if (int64_t{v.x} < int64_t{q_.minx} - kBehind || int64_t{v.y} < int64_t{q_.miny} - kBehind) return false;
    double o = Across(v.x, v.y);
    return o >= low_ - kVertexSlack && o <= high_ + kVertexSlack;
  }
  // The edge's extent (its reach box before the reach and the clamp).
  bool MayCross(const HeiroVertex& v, const EdgeExtent& e) const {
    if (v.edgeBox.maxx < q_.minx || v.edgeBox.maxy < q_.miny) return false;
    constexpr double kMore = kOnEdgeReach + kCrossReachMore;
    const double x0 = double(e.x0) - kMore, y0 = double(e.y0) - kMore;
    const double x1 = double(e.x1) + kMore, y1 = double(e.y1) + kMore;
    return Across(x0, y1) >= low_ - kEdgeSlack && Across(x1, y0) <= high_ + kEdgeSlack;
  }

 private:
  static constexpr int64_t kBehind = 6;
  static constexpr double kEdgeSlack = 48;
  static constexpr double kVertexSlack = 16 + kEdgeSlack;
  double Across(double x, double y) const { return cos_ * y - sin_ * x; }

  MinMaxRect q_;
  double cos_, sin_, low_, high_;
};

// The indices a pass goes over: those listed, or all below count.
struct Indices {
  const int32_t* list;
  int32_t count;
  int32_t operator[](int32_t k) const { return list ? list[k] : k; }
};

Indices All(const Heiro* h) { return Indices{nullptr, h->count}; }

// Ray number 'ray' from p, a point off the boundary: 0 when one of the
// vertices lies on it, else 1 (inside) or -1 by the crossings of the edges;
// the edges' reach boxes, in the order of the edges, when given.
int CastRay(FmtXY p, int ray, const Heiro* h, bool plain, const MinMaxRect* reach, Indices vertices, Indices edges) {
  const int32_t x = p.x, y = p.y;
  const RayDirection& d = RayDirections()[size_t(ray)];
  FmtXY e{TruncToInt(x + kRayLength * d.cos), TruncToInt(y + kRayLength * d.sin)};
  const RayLine line(p, e);
  for (int32_t k = 0; k < vertices.count; ++k) {
    const HeiroVertex& v = (*h)[vertices[k]];
    if ((plain || line.MayHold(v)) && PointOnSegmentCheck(FmtXY{v.x, v.y}, p, e) != 0) return 0;
  }
  FmtXY min, max;
  Lin_MinMaxPointGet(p.x, p.y, e.x, e.y, &min, &max);
  MinMaxRect rayBox{min.x, min.y, max.x, max.y};
  LineEdgeRec rayEdge{p.x, p.y, e.x, e.y};
  const SegmentLine rayLine(rayEdge);
  int crossings = 0;
  for (int32_t k = 0; k < edges.count; ++k) {
    const int32_t i = edges[k];
    if (!BoxesMeet((*h)[i].edgeBox, rayBox)) continue;
    if (!plain && !line.MayCross(reach ? reach[k] : OnEdgeReach((*h)[i], (*h)[Next(h, i)]))) continue;
    FmtXY pts[kCrossPointsMax];
    int n;
    if ((*h)[i].kind == kHeiroLine) {
      n = LineLineCrossPoints(pts, rayEdge, HeiroLineEdge(h, i, Next(h, i)));
    } else {
      const ArcEdgeRec arc = HeiroArcEdge(h, i, Next(h, i), 1);
      // Only the parity of the count matters.
      n = plain ? -1 : SegmentArcCrossParity(rayLine, arc);
      if (n < 0) n = LineArcCrossPoints(pts, rayEdge, arc, 1);
    }
    if (n > 0) crossings += n;
  }
  return crossings % 2 ? 1 : -1;
}

// The inside status of a point known to lie off the boundary, by the rays
// from number 'from' on.
int RayInside(FmtXY p, const Heiro* h, bool plain, const MinMaxRect* reach = nullptr, int from = 1) {
  for (int ray = from; ray <= kRayTries; ++ray)
    if (int s = CastRay(p, ray, h, plain, reach, All(h), All(h))) return s;
  return WindingInside(h, p);
}

}  // namespace

int HeiroPointInside(int32_t x, int32_t y, const Heiro* h) {
  if (OffBox(x, y, h->box)) return -1;
  FmtXY p{x, y};
  const bool plain = VoidBoolPlain();
  for (int32_t i = 0; i < h->count; ++i)
    if (HeiroPointOnEdgeQuick(p, h, i, !plain)) return 0;
  return RayInside(p, h, plain);
}

HeiroInsideTester::HeiroInsideTester(const Heiro* h) : h_(h), plain_(VoidBoolPlain()) {}

HeiroInsideTester::HeiroInsideTester(const Heiro* h, const MinMaxRect& near) : HeiroInsideTester(h) {
  // Grown a little: an arc's midpoint may round a unit beyond its box.
  const int64_t m = FirstRayStrip::kCoordMax - 8;
  hasNear_ = near.minx <= near.maxx && near.miny <= near.maxy && near.minx >= -m && near.miny >= -m &&
             near.maxx <= m && near.maxy <= m;
  if (hasNear_) near_ = Grown(near, 8);
}

void HeiroInsideTester::List() {
  listed_ = true;
  if (!hasNear_) return;
  const Heiro* h = h_;
  const int32_t n = h->count;
  index_.reset(new int32_t[3 * size_t(n)]);
  boxes_.reset(new MinMaxRect[2 * size_t(n)]);
  // Locals, so the loop keeps them in registers.
  const FirstRayStrip strip(near_);
  const MinMaxRect q = near_;
  const int32_t behindX = q.minx - kOnEdgeReach, behindY = q.miny - kOnEdgeReach;
  int32_t* hold = index_.get();
  int32_t* edges = hold + n;
  int32_t* vertices = edges + n;
  MinMaxRect* holdReach = boxes_.get();
  MinMaxRect* edgeReach = holdReach + n;
  int32_t holds = 0, crosses = 0, meets = 0;
  for (int32_t i = 0; i < n; ++i) {
    const HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = (*h)[i + 1 < n ? i + 1 : 0];
    // Most edges lie left of or below the box: the first rays from it meet
    // no edge box there (the ray test's own box test), and no point of the
    // box lies in reach of the edge or of its vertex (note 4).
    if (v.edgeBox.maxx < q.minx || v.edgeBox.maxy < q.miny) {
      const bool arc = v.kind != kHeiroLine && v.radius > 0;
      if (v.y < behindY && w.y < behindY && (!arc || int64_t{v.cy} + v.radius < behindY)) continue;
      if (v.x < behindX && w.x < behindX && (!arc || int64_t{v.cx} + v.radius < behindX)) continue;
    }
    const EdgeExtent e = Extent(v, w);
    const bool mayHold = e.x0 - kOnEdgeReach <= q.maxx && e.x1 + kOnEdgeReach >= q.minx &&
                         e.y0 - kOnEdgeReach <= q.maxy && e.y1 + kOnEdgeReach >= q.miny;
    const bool mayCross = strip.MayCross(v, e);
    if (mayHold || mayCross) {
      const MinMaxRect reach = OnEdgeReach(e);
      if (mayHold) {
        holdReach[holds] = reach;
        hold[holds++] = i;
      }
      if (mayCross) {
        edgeReach[crosses] = reach;
        edges[crosses++] = i;
      }
    }
    if (strip.MayHold(v)) vertices[meets++] = i;
  }
  holds_ = holds;
  crosses_ = crosses;
  meets_ = meets;
}

const MinMaxRect* HeiroInsideTester::AllReach() {
  if (!allReach_) {
    allReach_.reset(new MinMaxRect[size_t(h_->count)]);
    for (int32_t i = 0; i < h_->count; ++i) allReach_[size_t(i)] = OnEdgeReach((*h_)[i], (*h_)[Next(h_, i)]);
  }
  return allReach_.get();
}

int HeiroInsideTester::operator()(int32_t x, int32_t y) {
  if (OffBox(x, y, h_->box)) return -1;
  if (plain_ || h_->count < kReachListMin) return HeiroPointInside(x, y, h_);
  if (!listed_) List();
  FmtXY p{x, y};
  if (hasNear_ && InBox(p, near_)) {
    const int32_t n = h_->count;
    const int32_t* hold = index_.get();
    const MinMaxRect* holdReach = boxes_.get();
    for (int32_t k = 0; k < holds_; ++k)
      if (InBox(p, holdReach[k]) && HeiroPointOnEdgeQuick(p, h_, hold[k], true)) return 0;
    const Indices vertices{hold + 2 * n, meets_}, edges{hold + n, crosses_};
    if (int s = CastRay(p, 1, h_, false, holdReach + n, vertices, edges)) return s;
    return RayInside(p, h_, false, AllReach(), 2);
  }
  const MinMaxRect* reach = AllReach();
  for (int32_t i = 0; i < h_->count; ++i)
    if (InBox(p, reach[i]) && HeiroPointOnEdgeQuick(p, h_, i, true)) return 0;
  return RayInside(p, h_, false, reach);
}
