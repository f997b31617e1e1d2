// Points on edges, common points of two edges and the ray test of a point
// against a contour, with the engine's tolerances: points within 5 units
// coincide, a point lies on a circle when it passes the ring test, arcs of
// one circle whose ends come within 500 units meet.
//
// NOTES ON THE DESIGN
//
// (1) The ring test is done in 64-bit integers, so it is exact for every
//     coordinate the store can hold.
// (2) The inside test casts rays at 0.1 radian steps until one passes no
//     vertex. A contour can put a vertex on every ray; after 63 rays the
//     answer comes from the winding number, which needs no ray (the point is
//     known to be off the boundary by then).
#include "core/void/edge_cross.h"
#include "core/void/bool_switch.h"
#include "core/void/void_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"

namespace {

constexpr int64_t kNearSquare = 25;
constexpr double kArcMeetUnits = 500;
constexpr double kRayLength = 300000000;
constexpr double kRayStep = 0.1;
constexpr int kRayTries = 63;

bool Near(FmtXY a, FmtXY b) { return IsNearlyPoint(a.x, a.y, b.x, b.y) != 0; }

int64_t Square(int64_t v) { return v * v; }

double PositiveAngle(double y, double x) {
  double a = std::atan2(y, x);
  return a < 0 ? a + kGeoTwoPi : a;
}

bool RingTest(FmtXY p, int32_t cx, int32_t cy, int32_t r) {
  int64_t d = Square(int64_t(p.x) - cx) + Square(int64_t(p.y) - cy) - (Square(r) + kNearSquare);
  return std::llabs(d) < int64_t(10) * r;
}

int32_t Next(const Heiro* h, int32_t i) { return i + 1 < h->count ? i + 1 : 0; }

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

// Quick rejections that answer as the exact rules do, tested before them
// (the inside test asks them for every edge and vertex of a contour): a point
// on an edge lies within 5 units of a line's ends' box, or in an arc's ring
// or near one of its ends.
constexpr int32_t kNearBoxReach = 6;

bool InReach(FmtXY p, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return int64_t{p.x} >= int64_t{std::min(ax, bx)} - kNearBoxReach &&
         int64_t{p.x} <= int64_t{std::max(ax, bx)} + kNearBoxReach &&
         int64_t{p.y} >= int64_t{std::min(ay, by)} - kNearBoxReach &&
         int64_t{p.y} <= int64_t{std::max(ay, by)} + kNearBoxReach;
}

bool MayTouchEdge(FmtXY p, const HeiroVertex& v, const HeiroVertex& w) {
  if (v.kind == kHeiroLine) return InReach(p, v.x, v.y, w.x, w.y);
  return InReach(p, v.x, v.y, v.x, v.y) || InReach(p, w.x, w.y, w.x, w.y) || RingTest(p, v.cx, v.cy, v.radius);
}

int32_t Saturated(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Where a point must lie for the on-edge rule of the edge to hold: a line's
// ends' box, or an arc's circle's box and its ends, each within reach.
MinMaxRect OnEdgeReach(const HeiroVertex& v, const HeiroVertex& w) {
  int64_t x0 = std::min(v.x, w.x), y0 = std::min(v.y, w.y), x1 = std::max(v.x, w.x), y1 = std::max(v.y, w.y);
  if (v.kind != kHeiroLine && v.radius > 0) {
    x0 = std::min<int64_t>(x0, int64_t{v.cx} - v.radius);
    y0 = std::min<int64_t>(y0, int64_t{v.cy} - v.radius);
    x1 = std::max<int64_t>(x1, int64_t{v.cx} + v.radius);
    y1 = std::max<int64_t>(y1, int64_t{v.cy} + v.radius);
  }
  return MinMaxRect{Saturated(x0 - kNearBoxReach), Saturated(y0 - kNearBoxReach), Saturated(x1 + kNearBoxReach),
                    Saturated(y1 + kNearBoxReach)};
}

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
  static constexpr double kCrossReachMore = 58;
  double Side(double x, double y) const { return dx_ * (y - p_.y) - dy_ * (x - p_.x); }

  FmtXY p_;
  double dx_, dy_, reach_;
};

// The on-edge test with its quick rejection when 'quick'.
int PointOnEdge(FmtXY p, const Heiro* h, int32_t i, bool quick) {
  int32_t j = Next(h, i);
  if (quick && !MayTouchEdge(p, (*h)[i], (*h)[j])) return 0;
  if ((*h)[i].kind == kHeiroLine) return PointOnSegmentCheck(p, FmtXY{(*h)[i].x, (*h)[i].y}, FmtXY{(*h)[j].x, (*h)[j].y});
  return PointOnArcCheck(p, HeiroArcEdge(h, i, j, 1));
}

int WindingInside(const Heiro* h, FmtXY p) {
  double sum = 0;
  for (int32_t i = 0; i < h->count; ++i) sum += EdgeSweep(h, i, p);
  return std::lround(sum / kGeoTwoPi) != 0 ? 1 : -1;
}

}  // namespace

LineEdgeRec HeiroLineEdge(const Heiro* h, int32_t i, int32_t j) {
  return LineEdgeRec{(*h)[i].x, (*h)[i].y, (*h)[j].x, (*h)[j].y};
}

ArcEdgeRec HeiroArcEdge(const Heiro* h, int32_t i, int32_t j, int forward) {
  const HeiroVertex& vi = (*h)[i];
  const HeiroVertex& vj = (*h)[j];
  const HeiroVertex& arc = forward ? vi : vj;
  const HeiroVertex& from = forward ? vi : vj;
  const HeiroVertex& to = forward ? vj : vi;
  bool ccw = arc.kind == kHeiroArcCcw;
  const HeiroVertex& s = ccw ? from : to;
  const HeiroVertex& e = ccw ? to : from;
  return ArcEdgeRec{s.x, s.y, e.x, e.y, arc.cx, arc.cy, arc.radius};
}

int PointOnSegmentCheck(FmtXY p, FmtXY a, FmtXY b) {
  if (Near(p, a) || Near(p, b)) return 1;
  int64_t l2 = Square(int64_t(b.x) - a.x) + Square(int64_t(b.y) - a.y);
  if (Square(int64_t(p.x) - a.x) + Square(int64_t(p.y) - a.y) > l2) return 0;
  if (Square(int64_t(p.x) - b.x) + Square(int64_t(p.y) - b.y) > l2) return 0;
  return DistanceSquare_Pnt_to_Line(p.x, p.y, a.x, a.y, b.x, b.y) < kNearSquare ? 1 : 0;
}

int PointOnArcCheck(FmtXY p, const ArcEdgeRec& a) {
  if (Near(p, FmtXY{a.sx, a.sy}) || Near(p, FmtXY{a.ex, a.ey})) return 1;
  if (!RingTest(p, a.cx, a.cy, a.radius)) return 0;
  if (a.sx == a.ex && a.sy == a.ey) return 1;
  double as = PositiveAngle(double(a.sy) - a.cy, double(a.sx) - a.cx);
  double ae = PositiveAngle(double(a.ey) - a.cy, double(a.ex) - a.cx);
  double ap = PositiveAngle(double(p.y) - a.cy, double(p.x) - a.cx);
  if (ae < as) return ap > as || ap < ae ? 1 : 0;
  return as <= ap && ap <= ae ? 1 : 0;
}

int CrossPointAdd(FmtXY* list, FmtXY p, int count) {
  for (int i = 0; i < count; ++i)
    if (Near(list[i], p)) return count;
  list[count] = p;
  return count + 1;
}

int LineLineCrossPoints(FmtXY* list, const LineEdgeRec& s1, const LineEdgeRec& s2) {
  int n = LineLineCross(s1.sx, s1.sy, s1.ex, s1.ey, s2.sx, s2.sy, s2.ex, s2.ey, &list[0]);
  if (n != -1) return n;
  FmtXY a{s1.sx, s1.sy}, b{s1.ex, s1.ey}, c{s2.sx, s2.sy}, d{s2.ex, s2.ey};
  int count = 0;
  if (PointOnSegmentCheck(a, c, d)) count = CrossPointAdd(list, a, count);
  if (PointOnSegmentCheck(b, c, d)) count = CrossPointAdd(list, b, count);
  if (PointOnSegmentCheck(c, a, b)) count = CrossPointAdd(list, c, count);
  if (PointOnSegmentCheck(d, a, b)) count = CrossPointAdd(list, d, count);
  return count;
}

int LineArcCrossPoints(FmtXY* list, const LineEdgeRec& s, const ArcEdgeRec& a, int dropTangent) {
  int n = LineArcCross(s.sx, s.sy, s.ex, s.ey, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.radius, list);
  return n == -1 && dropTangent ? 0 : n;
}

int ArcArcCrossPoints(FmtXY* list, const ArcEdgeRec& a1, const ArcEdgeRec& a2, int shrink) {
  if (!IsNearlyPoint(a1.cx, a1.cy, a2.cx, a2.cy)) {
    int n = ArcArcCrossPointCalcEx(a1.sx, a1.sy, a1.ex, a1.ey, a1.cx, a1.cy, a1.radius, a2.sx, a2.sy, a2.ex, a2.ey,
                                   a2.cx, a2.cy, a2.radius, list);
    if (shrink && n == 1)
      n = ArcArcCrossPointCalcEx(a1.sx, a1.sy, a1.ex, a1.ey, a1.cx, a1.cy, a1.radius - 10, a2.sx, a2.sy, a2.ex,
                                 a2.ey, a2.cx, a2.cy, a2.radius - 10, list);
    return n;
  }
  if (a1.radius != a2.radius) return 0;
  FmtXY s1{a1.sx, a1.sy}, e1{a1.ex, a1.ey}, s2{a2.sx, a2.sy}, e2{a2.ex, a2.ey};
  auto dist = [](FmtXY p, FmtXY q) { return std::hypot(double(p.x) - q.x, double(p.y) - q.y); };
  int count = 0;
  if (PointOnArcCheck(s1, a2))
    count = CrossPointAdd(list, s1, count);
  else if (dist(s1, e2) < kArcMeetUnits)
    list[count++] = s1;
  if (PointOnArcCheck(e1, a2))
    count = CrossPointAdd(list, e1, count);
  else if (dist(e1, s2) < kArcMeetUnits)
    list[count++] = e1;
  if (PointOnArcCheck(s2, a1)) count = CrossPointAdd(list, s2, count);
  if (PointOnArcCheck(e2, a1)) count = CrossPointAdd(list, e2, count);
  return count;
}

int CircleCircleCrossPoints(const ArcEdgeRec& a1, const ArcEdgeRec& a2, FmtXY* list) {
  double x[2], y[2];
  int n = Kouten_CircleCircle(a1.cx, a1.cy, a1.radius, a2.cx, a2.cy, a2.radius, x, y);
  for (int i = 0; i < n; ++i) list[i] = FmtXY{dtol(x[i]), dtol(y[i])};
  return n;
}

int HeiroPointOnEdge(int32_t x, int32_t y, const Heiro* h, int32_t i) {
  return PointOnEdge(FmtXY{x, y}, h, i, !VoidBoolPlain());
}

namespace {

bool OffBox(int32_t x, int32_t y, const MinMaxRect& b) {
  return x < b.minx - 5 || x > b.maxx + 5 || y < b.miny - 5 || y > b.maxy + 5;
}

// The inside status of a point known to lie off the boundary, by rays; the
// edges' reach boxes when listed.
int RayInside(FmtXY p, const Heiro* h, bool plain, const std::vector<MinMaxRect>* reach = nullptr) {
  const int32_t x = p.x, y = p.y;
  for (int ray = 1; ray <= kRayTries; ++ray) {
    double t = ray * kRayStep;
    FmtXY e{TruncToInt(x + kRayLength * std::cos(t)), TruncToInt(y + kRayLength * std::sin(t))};
    bool vertexOnRay = false;
    const RayLine line(p, e);
    for (int32_t i = 0; i < h->count && !vertexOnRay; ++i)
      vertexOnRay = (plain || line.MayHold((*h)[i])) && PointOnSegmentCheck(FmtXY{(*h)[i].x, (*h)[i].y}, p, e) != 0;
    if (vertexOnRay) continue;
    FmtXY min, max;
    Lin_MinMaxPointGet(p.x, p.y, e.x, e.y, &min, &max);
    MinMaxRect rayBox{min.x, min.y, max.x, max.y};
    LineEdgeRec rayEdge{p.x, p.y, e.x, e.y};
    int crossings = 0;
    for (int32_t i = 0; i < h->count; ++i) {
      if (!BoxesMeet((*h)[i].edgeBox, rayBox)) continue;
      if (!plain && !line.MayCross(reach ? (*reach)[size_t(i)] : OnEdgeReach((*h)[i], (*h)[Next(h, i)]))) continue;
      FmtXY pts[kCrossPointsMax];
      int n = (*h)[i].kind == kHeiroLine ? LineLineCrossPoints(pts, rayEdge, HeiroLineEdge(h, i, Next(h, i)))
                                         : LineArcCrossPoints(pts, rayEdge, HeiroArcEdge(h, i, Next(h, i), 1), 1);
      if (n > 0) crossings += n;
    }
    return crossings % 2 ? 1 : -1;
  }
  return WindingInside(h, p);
}

}  // namespace

int HeiroPointInside(int32_t x, int32_t y, const Heiro* h) {
  if (OffBox(x, y, h->box)) return -1;
  FmtXY p{x, y};
  const bool plain = VoidBoolPlain();
  for (int32_t i = 0; i < h->count; ++i)
    if (PointOnEdge(p, h, i, !plain)) return 0;
  return RayInside(p, h, plain);
}

HeiroInsideTester::HeiroInsideTester(const Heiro* h) : h_(h), plain_(VoidBoolPlain()) {}

int HeiroInsideTester::operator()(int32_t x, int32_t y) {
  if (OffBox(x, y, h_->box)) return -1;
  if (plain_ || h_->count < kReachListMin) return HeiroPointInside(x, y, h_);
  if (reach_.empty()) {
    reach_.reserve(size_t(h_->count));
    for (int32_t i = 0; i < h_->count; ++i) reach_.push_back(OnEdgeReach((*h_)[i], (*h_)[Next(h_, i)]));
  }
  FmtXY p{x, y};
  for (int32_t i = 0; i < h_->count; ++i) {
    const MinMaxRect& r = reach_[size_t(i)];
    if (x >= r.minx && x <= r.maxx && y >= r.miny && y <= r.maxy && PointOnEdge(p, h_, i, true)) return 0;
  }
  return RayInside(p, h_, false, &reach_);
}

void HeiroSortEdgePoints(FmtXY* points, int count, const HeiroVertex& v) {
  if (v.kind != kHeiroLine && v.kind != kHeiroArcCcw && v.kind != kHeiroArcCw) return;
  auto key = [&](FmtXY p) -> double {
    if (v.kind == kHeiroLine) return double(Square(int64_t(p.x) - v.x) + Square(int64_t(p.y) - v.y));
    double a0 = ArcAngleCalc(double(v.x) - v.cx, double(v.y) - v.cy, v.radius);
    double a = ArcAngleCalc(double(p.x) - v.cx, double(p.y) - v.cy, v.radius);
    double off = v.kind == kHeiroArcCcw ? a - a0 : a0 - a;
    if (off <= 0) off += 4;
    return off;
  };
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (key(points[j]) < key(points[i])) std::swap(points[i], points[j]);
}
