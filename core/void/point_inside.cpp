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
// (5) A listed edge carries what a point of Q needs of it. One that can
//     hold a point of Q carries a box holding every point of Q the on-edge
//     rule accepts on it (its reach box). One that can cross a first ray
//     from Q carries the offsets (across u, note 3) where its crossings with
//     those rays lie, grown by 80: a crossing the ray test counts lies
//     within 5 units of the ray's line, so its offset lies within 53 of the
//     ray's start's; and within 7.1 units of a line edge (a point of the
//     edge's line within its ends' box grown by 5), or on an arc's circle or
//     within 5 units of an arc end. A line's offsets are its ends', an
//     arc's its ends' and its circle's; a ray whose start's offset lies
//     beyond them crosses nothing of the edge.
//     An arc of a radius over 16 whose ends lie within 4 units of its circle
//     (squared distances within 4r of r^2) is narrowed once a point falls in
//     its box or a ray in its offsets. The points its rules accept lie
//     within 5 units of an end, or within 5 of the circle points in the
//     directions its turn holds; over a turn that does not hold a direction
//     d, the largest component along d lies at an end's direction, whose
//     circle point lies within 4 units of the end. Where ArcSides tells that
//     the turn surely refuses d (the circle point in d lies over 24 units
//     from the ends' lines, outside), the box's side toward d is its ends'
//     grown by 10, and the offsets' side its ends' grown by 80; else the
//     circle's side (grown by 6, or 80). Only the sides the ends leave short
//     of Q's box or strip are narrowed: beyond those, no point of Q or ray
//     from one is asked about.
// (6) A ray passing a vertex a few units off (5 to 8) may be counted as
//     crossing both edges that meet there: a line edge takes crossings up to
//     5 units beyond its ends' box, an arc those on its circle within its
//     turn, and at a grazing angle both take the same one (a point 5.3 units
//     under the meeting of a 45-degree line and an arc was called outside a
//     plane's outline, and a hole inside it went to no fragment of a cut).
//     So a vertex within 8 units of the ray counts as one on it, and the
//     next ray is cast. The tester lists vertices up to 10 units behind Q
//     (a vertex within 8 units of a ray's start may lie 8.8 behind it).
// (7) A large box Q (the pockets of a union lie in its outline's box) lists
//     most of the contour, and every point went over all of it. Once many
//     points have asked, the lists go into buckets of one coordinate
//     (range_buckets.h), and a point looks only at the entries of its
//     bucket, each tested as the scan tests it, so the answer is the
//     scan's:
//     - an edge listed as holding points by the x of its box. An arc's box
//       not yet narrowed is taken 16 units wider: narrowed, its ends' box
//       grown by 10 reaches up to 8 units beyond its circle's reach box;
//     - an edge listed as crossing first rays by its offsets (narrowing
//       only shrinks them: the ends and circle stay within the first);
//     - a vertex by its offset, 96 either way: the ray's test of a vertex
//       first asks that it lie within 16 units of the ray's line, and a
//       distance across that line differs from the difference of offsets
//       by under 48 (note 3).
//     Counts of crossings and "any vertex met" do not depend on the order.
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
#include "core/void/edge_reach.h"
#include "core/void/range_buckets.h"
#include "core/void/void_box.h"

// The offsets across the first rays (cos * y - sin * x) within which the
// point of an edge where the ray test counts a crossing can lie, grown by
// the reach of each first ray's line (note 5).
struct CrossOffsets {
  double lo, hi;
};

// An edge listed for the points of a tester's box: one that can hold some
// of them, with a box holding every one it can hold, or one whose first
// rays it can cross, with the offsets of those crossings; 'narrow' while an
// arc's box or offsets are still its circle's.
struct ListedEdge {
  int32_t i;
  bool narrow;
  void Take(int32_t edge, bool arc) {
    i = edge;
    narrow = arc;
  }
};

struct HeiroInsideTester::ListedHold : ListedEdge {
  MinMaxRect box;
};

struct HeiroInsideTester::ListedCross : ListedEdge {
  CrossOffsets offsets;
};

// The lists by buckets (note 7): the edges that can hold a point by x, the
// others and the vertices by the offset across the first rays.
struct HeiroInsideTester::Buckets {
  RangeBuckets holds, crosses, meets;
};

namespace {

constexpr double kRayLength = 300000000;
// How near a vertex a ray is cast again (note 6): a line edge counts a
// crossing up to 5 units beyond its ends' box, 7.1 units along a diagonal.
constexpr double kRayVertexClear = 8;
constexpr double kRayStep = 0.1;
constexpr int kRayTries = 63;
// How far beyond an edge's reach box a crossing the ray test counts can lie.
constexpr double kCrossReachMore = 58;
// An arc of a larger radius whose ends lie within 4 units of its circle is
// bounded by its ends and the directions its turn holds, within these
// (note 5).
constexpr int32_t kArcRadiusMin = 16;
constexpr int64_t kArcEndReach = 10;
constexpr double kCrossOffsetReach = 80;
// The buckets' least widths, how far from a point's offset a vertex its
// first ray meets can lie, and how far an arc's box may grow beyond its
// reach box when narrowed (note 7).
constexpr double kHoldBucketMin = 256;
constexpr double kOffsetBucketMin = 4 * kCrossOffsetReach;
constexpr double kMeetOffsetReach = 96;
constexpr double kNarrowedMore = 16;

// Whether the vertex lies within 4 units of the circle of the arc leaving
// vertex 'arc' (its squared distance from the centre within 4r of r^2).
bool NearCircle(const HeiroVertex& end, const HeiroVertex& arc) {
  const double dx = double(end.x) - arc.cx, dy = double(end.y) - arc.cy, r = arc.radius;
  return std::fabs(dx * dx + dy * dy - r * r) <= 4 * r;
}

int64_t Square(int64_t v) { return v * v; }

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
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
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

// Where a point must lie for the on-edge rule of the edge to hold: its
// extent, within reach.
MinMaxRect OnEdgeReach(const EdgeExtent& e) {
  return MinMaxRect{Saturated(e.x0 - kOnEdgeReach), Saturated(e.y0 - kOnEdgeReach), Saturated(e.x1 + kOnEdgeReach),
                    Saturated(e.y1 + kOnEdgeReach)};
}

MinMaxRect OnEdgeReach(const HeiroVertex& v, const HeiroVertex& w) { return OnEdgeReach(EdgeExtentOf(v, w)); }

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

// The directions from the centre of the arc leaving vertex i its turn may
// hold, told by its ends' sides (see ArcSides), for an arc of a larger
// radius whose ends lie within 4 units of its circle (note 5).
class ArcTurns {
 public:
  ArcTurns(const Heiro* h, int32_t i)
      : v_((*h)[i]), w_((*h)[HeiroNext(h, i)]), sides_(HeiroArcEdge(h, i, HeiroNext(h, i), 1)),
        onCircle_(v_.kind != kHeiroLine && v_.radius > kArcRadiusMin && NearCircle(v_, v_) && NearCircle(w_, v_)) {}
  bool onCircle() const { return onCircle_; }
  const HeiroVertex& end() const { return w_; }
  // Whether the turn may hold the direction (dx, dy), a unit vector.
  bool MayHold(double dx, double dy) const {
    return sides_.Accepts(v_.cx + double(v_.radius) * dx, v_.cy + double(v_.radius) * dy) != 0;
  }

 private:
  const HeiroVertex& v_;
  const HeiroVertex& w_;
  ArcSides sides_;
  bool onCircle_;
};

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
    if (int64_t{v.x} < int64_t{q_.minx} - kVertexBehind || int64_t{v.y} < int64_t{q_.miny} - kVertexBehind)
      return false;
    double o = Across(v.x, v.y);
    return o >= low_ - kVertexSlack && o <= high_ + kVertexSlack;
  }
  // Whether the edge leaving v (its extent e) can hold a point of Q: its
  // reach box meets Q.
  bool MayHold(const EdgeExtent& e, MinMaxRect* box) const {
    if (e.x0 - kOnEdgeReach > q_.maxx || e.x1 + kOnEdgeReach < q_.minx || e.y0 - kOnEdgeReach > q_.maxy ||
        e.y1 + kOnEdgeReach < q_.miny)
      return false;
    *box = OnEdgeReach(e);
    return true;
  }
  // Whether the first ray from a point of Q can cross the edge from v to w:
  // its edge box is not left of or below Q, and the offsets where it can
  // cross a first ray (a line's ends, an arc's ends and circle, note 5)
  // meet the strip.
  bool MayCross(const HeiroVertex& v, const HeiroVertex& w, CrossOffsets* o) const {
    if (v.edgeBox.maxx < q_.minx || v.edgeBox.maxy < q_.miny) return false;
    const double ov = Across(v.x, v.y), ow = Across(w.x, w.y);
    double lo = std::min(ov, ow), hi = std::max(ov, ow);
    if (v.kind != kHeiroLine) {
      const double r = std::fabs(double(v.radius)), oc = Across(v.cx, v.cy);
      lo = std::min(lo, oc - r);
      hi = std::max(hi, oc + r);
    }
    *o = CrossOffsets{lo - kCrossOffsetReach, hi + kCrossOffsetReach};
    return o->lo <= high_ && o->hi >= low_;
  }
  // The box of an arc listed as holding points of Q, narrowed to the sides
  // of its circle its turn may hold where its ends leave Q's short (note 5).
  MinMaxRect Narrowed(const Heiro* h, int32_t i, const MinMaxRect& box) const {
    ArcTurns turns(h, i);
    if (!turns.onCircle()) return box;
    const HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = turns.end();
    const int64_t r = int64_t{v.radius} + kOnEdgeReach;
    int64_t x0 = std::min(v.x, w.x) - kArcEndReach, y0 = std::min(v.y, w.y) - kArcEndReach;
    int64_t x1 = std::max(v.x, w.x) + kArcEndReach, y1 = std::max(v.y, w.y) + kArcEndReach;
    if (x1 < q_.maxx && turns.MayHold(1, 0)) x1 = v.cx + r;
    if (x0 > q_.minx && turns.MayHold(-1, 0)) x0 = v.cx - r;
    if (y1 < q_.maxy && turns.MayHold(0, 1)) y1 = v.cy + r;
    if (y0 > q_.miny && turns.MayHold(0, -1)) y0 = v.cy - r;
    return MinMaxRect{Saturated(x0), Saturated(y0), Saturated(x1), Saturated(y1)};
  }
  // The offsets of an arc listed as crossing first rays from Q, narrowed in
  // the same way toward the strip.
  CrossOffsets Narrowed(const Heiro* h, int32_t i, const CrossOffsets& o) const {
    ArcTurns turns(h, i);
    if (!turns.onCircle()) return o;
    const HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = turns.end();
    const double ov = Across(v.x, v.y), ow = Across(w.x, w.y), r = v.radius, oc = Across(v.cx, v.cy);
    double lo = std::min(ov, ow), hi = std::max(ov, ow);
    if (hi + kCrossOffsetReach < high_ && turns.MayHold(-sin_, cos_)) hi = std::max(hi, oc + r);
    if (lo - kCrossOffsetReach > low_ && turns.MayHold(sin_, -cos_)) lo = std::min(lo, oc - r);
    return CrossOffsets{lo - kCrossOffsetReach, hi + kCrossOffsetReach};
  }
  double Across(double x, double y) const { return cos_ * y - sin_ * x; }
  // The offsets of Q's points.
  double low() const { return low_; }
  double high() const { return high_; }

 private:
  static constexpr double kEdgeSlack = 48;
  static constexpr double kVertexSlack = 16 + kEdgeSlack;
  // A vertex a first ray from a point of Q meets lies within
  // kRayVertexClear of the point or ahead of it.
  static constexpr int64_t kVertexBehind = 10;

  MinMaxRect q_;
  double cos_, sin_, low_, high_;
};

// Ray number 'ray' from p, a point off the boundary, and what its tests
// share.
class Ray {
 public:
  Ray(FmtXY p, int ray, const Heiro* h, bool plain)
      : h_(h), plain_(plain), p_(p), e_(End(p, ray)), line_(p, e_), edge_{p.x, p.y, e_.x, e_.y}, segment_(edge_) {
    FmtXY min, max;
    Lin_MinMaxPointGet(p.x, p.y, e_.x, e_.y, &min, &max);
    box_ = MinMaxRect{min.x, min.y, max.x, max.y};
  }
  // Whether vertex i lies on the ray, or so near it that both edges meeting
  // there may count one crossing, or neither (note 6).
  bool Meets(int32_t i) const {
    const HeiroVertex& v = (*h_)[i];
    if (!plain_ && !line_.MayHold(v)) return false;
    return PointOnSegmentCheck(FmtXY{v.x, v.y}, p_, e_) != 0 || NearSegment(v);
  }
  // The crossings the ray test counts of edge i (their parity, off the plain
  // path), the edge's reach box given or worked out when 'filter'.
  int Crossings(int32_t i, bool filter, const MinMaxRect* reach = nullptr) const {
    const HeiroVertex& v = (*h_)[i];
    if (!BoxesMeet(v.edgeBox, box_)) return 0;
    const int32_t j = HeiroNext(h_, i);
    if (filter && !line_.MayCross(reach ? *reach : OnEdgeReach(v, (*h_)[j]))) return 0;
    FmtXY pts[kCrossPointsMax];
    if (v.kind == kHeiroLine) return std::max(0, LineLineCrossPoints(pts, edge_, HeiroLineEdge(h_, i, j)));
    const ArcEdgeRec arc = HeiroArcEdge(h_, i, j, 1);
    // Only the parity of the count matters.
    const int n = plain_ ? -1 : SegmentArcCrossParity(segment_, arc);
    return n >= 0 ? n : std::max(0, LineArcCrossPoints(pts, edge_, arc, 1));
  }

 private:
  // Whether the vertex lies within kRayVertexClear of the ray's segment.
  bool NearSegment(const HeiroVertex& v) const {
    const double dx = double(e_.x) - p_.x, dy = double(e_.y) - p_.y;
    const double vx = double(v.x) - p_.x, vy = double(v.y) - p_.y;
    const double t = std::clamp((vx * dx + vy * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ox = vx - t * dx, oy = vy - t * dy;
    return ox * ox + oy * oy <= kRayVertexClear * kRayVertexClear;
  }
  static FmtXY End(FmtXY p, int ray) {
    const RayDirection& d = RayDirections()[size_t(ray)];
    return FmtXY{TruncToInt(p.x + kRayLength * d.cos), TruncToInt(p.y + kRayLength * d.sin)};
  }

  const Heiro* h_;
  bool plain_;
  FmtXY p_, e_;
  RayLine line_;
  LineEdgeRec edge_;
  SegmentLine segment_;
  MinMaxRect box_;
};

// 0 when one of the vertices lies on ray number 'ray' from p, a point off
// the boundary, else 1 (inside) or -1 by its crossings of the edges; the
// edges' reach boxes, by index, when given.
int CastRay(FmtXY p, int ray, const Heiro* h, bool plain, const MinMaxRect* reach) {
  const Ray r(p, ray, h, plain);
  for (int32_t i = 0; i < h->count; ++i)
    if (r.Meets(i)) return 0;
  int crossings = 0;
  for (int32_t i = 0; i < h->count; ++i) crossings += r.Crossings(i, !plain, reach ? &reach[i] : nullptr);
  return crossings % 2 ? 1 : -1;
}

// The inside status of a point known to lie off the boundary, by the rays
// from number 'from' on.
int RayInside(FmtXY p, const Heiro* h, bool plain, const MinMaxRect* reach = nullptr, int from = 1) {
  for (int ray = from; ray <= kRayTries; ++ray)
    if (int s = CastRay(p, ray, h, plain, reach)) return s;
  return WindingInside(h, p);
}

}  // namespace

int HeiroPointInside(int32_t x, int32_t y, const Heiro* h) {
  if (HeiroOffBox(x, y, h->box)) return -1;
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

HeiroInsideTester::~HeiroInsideTester() = default;

void HeiroInsideTester::List() {
  listed_ = true;
  if (!hasNear_) return;
  const Heiro* h = h_;
  const int32_t n = h->count;
  holdList_.reset(new ListedHold[size_t(n)]);
  crossList_.reset(new ListedCross[size_t(n)]);
  meetList_.reset(new int32_t[size_t(n)]);
  // Locals, so the loop keeps them in registers.
  const FirstRayStrip strip(near_);
  const MinMaxRect q = near_;
  const int32_t behindX = q.minx - kOnEdgeReach, behindY = q.miny - kOnEdgeReach;
  ListedHold* hold = holdList_.get();
  ListedCross* cross = crossList_.get();
  int32_t* meet = meetList_.get();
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
    const bool narrow = v.kind != kHeiroLine;
    if (strip.MayHold(EdgeExtentOf(v, w), &hold[holds].box)) hold[holds++].Take(i, narrow);
    if (strip.MayCross(v, w, &cross[crosses].offsets)) cross[crosses++].Take(i, narrow);
    if (strip.MayHold(v)) meet[meets++] = i;
  }
  holds_ = holds;
  crosses_ = crosses;
  meets_ = meets;
}

const MinMaxRect* HeiroInsideTester::AllReach() {
  if (!allReach_) {
    allReach_.reset(new MinMaxRect[size_t(h_->count)]);
    for (int32_t i = 0; i < h_->count; ++i) allReach_[size_t(i)] = OnEdgeReach((*h_)[i], (*h_)[HeiroNext(h_, i)]);
  }
  return allReach_.get();
}

bool HeiroInsideTester::OnListedEdge(FmtXY p) {
  auto holds = [&](int32_t k) {
    ListedHold& e = holdList_[size_t(k)];
    if (!InBox(p, e.box)) return false;
    // An arc's box is narrowed once a point falls in its reach box.
    if (e.narrow) {
      e.box = FirstRayStrip(near_).Narrowed(h_, e.i, e.box);
      e.narrow = false;
      if (!InBox(p, e.box)) return false;
    }
    return HeiroPointOnEdgeQuick(p, h_, e.i, true) != 0;
  };
  if (buckets_) return buckets_->holds.Any(p.x, holds);
  for (int32_t k = 0; k < holds_; ++k)
    if (holds(k)) return true;
  return false;
}

void HeiroInsideTester::PutInBuckets() {
  buckets_ = std::make_unique<Buckets>();
  const FirstRayStrip strip(near_);
  buckets_->holds.Build(near_.minx, near_.maxx, holds_, kHoldBucketMin, [&](int32_t k, double* a, double* b) {
    const ListedHold& e = holdList_[size_t(k)];
    *a = double(e.box.minx) - (e.narrow ? kNarrowedMore : 0);
    *b = double(e.box.maxx) + (e.narrow ? kNarrowedMore : 0);
  });
  buckets_->crosses.Build(strip.low(), strip.high(), crosses_, kOffsetBucketMin, [&](int32_t k, double* a, double* b) {
    *a = crossList_[size_t(k)].offsets.lo;
    *b = crossList_[size_t(k)].offsets.hi;
  });
  buckets_->meets.Build(strip.low(), strip.high(), meets_, kOffsetBucketMin, [&](int32_t k, double* a, double* b) {
    const HeiroVertex& v = (*h_)[meetList_[size_t(k)]];
    const double o = strip.Across(v.x, v.y);
    *a = o - kMeetOffsetReach;
    *b = o + kMeetOffsetReach;
  });
}

int HeiroInsideTester::operator()(int32_t x, int32_t y) {
  if (HeiroOffBox(x, y, h_->box)) return -1;
  if (plain_ || h_->count < kReachListMin) return HeiroPointInside(x, y, h_);
  if (!listed_) List();
  FmtXY p{x, y};
  if (hasNear_ && InBox(p, near_)) {
    if (!buckets_ && ++asked_ >= kBucketsAfter && holds_ + crosses_ + meets_ >= kBucketsMin) PutInBuckets();
    if (OnListedEdge(p)) return 0;
    if (int s = CastFirstRay(p)) return s;
    return RayInside(p, h_, false, AllReach(), 2);
  }
  const MinMaxRect* reach = AllReach();
  for (int32_t i = 0; i < h_->count; ++i)
    if (InBox(p, reach[i]) && HeiroPointOnEdgeQuick(p, h_, i, true)) return 0;
  return RayInside(p, h_, false, reach);
}

int HeiroInsideTester::CastFirstRay(FmtXY p) {
  const Ray ray(p, 1, h_, false);
  const double offset = RayDirections()[1].cos * p.y - RayDirections()[1].sin * p.x;
  auto meets = [&](int32_t k) { return ray.Meets(meetList_[size_t(k)]); };
  int crossings = 0;
  auto cross = [&](int32_t k) {
    ListedCross& e = crossList_[size_t(k)];
    if (offset < e.offsets.lo || offset > e.offsets.hi) return false;
    // An arc's offsets are narrowed once a ray falls in them.
    if (e.narrow) {
      e.offsets = FirstRayStrip(near_).Narrowed(h_, e.i, e.offsets);
      e.narrow = false;
      if (offset < e.offsets.lo || offset > e.offsets.hi) return false;
    }
    crossings += ray.Crossings(e.i, false);
    return false;
  };
  if (buckets_) {
    if (buckets_->meets.Any(offset, meets)) return 0;
    buckets_->crosses.Any(offset, cross);
  } else {
    for (int32_t k = 0; k < meets_; ++k)
      if (meets(k)) return 0;
    for (int32_t k = 0; k < crosses_; ++k) cross(k);
  }
  return crossings % 2 ? 1 : -1;
}
