// Points on edges and common points of two edges, with the engine's
// tolerances: points within 5 units coincide, a point lies on a circle when
// it passes the ring test, arcs of one circle whose ends come within 500
// units meet.
//
// NOTES ON THE DESIGN
//
// (1) The ring test is done in 64-bit integers, so it is exact for every
//     coordinate the store can hold.
// (2) The arc rule (in the ring and in the arc's turn) is the crossings'
//     own, ArcAcceptsPoint, which decides without angles where certain.
//     SegmentArcCrossCount answers as the segment-arc crossing rule does
//     without its points: the rule takes the circle's points on the line
//     (within 5 units of the true ones when the line passes within 5 units
//     of the centre, else within a millionth of a unit), keeps those
//     strictly within the segment's ends' box grown by 5, and accepts those
//     within 5 units of an arc end or in the arc's turn; a line less than 5
//     units from touching the circle, or missing it, counts none. The count
//     takes the true points (to well under a unit: the double rounding of
//     coordinates under 2^32) and answers only where every test is passed or
//     failed by over 8 units (the arc rule asked for a point known within
//     that reach) and the line is over a unit from the touch tolerance.
#include "core/void/edge_cross.h"
#include "core/void/bool_switch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/arc_span.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"

namespace {

constexpr int64_t kNearSquare = 25;
constexpr double kArcMeetUnits = 500;

bool Near(FmtXY a, FmtXY b) { return IsNearlyPoint(a.x, a.y, b.x, b.y) != 0; }

int64_t Square(int64_t v) { return v * v; }

bool RingTest(FmtXY p, int32_t cx, int32_t cy, int32_t r) {
  int64_t d = Square(int64_t(p.x) - cx) + Square(int64_t(p.y) - cy) - (Square(r) + kNearSquare);
  return std::llabs(d) < int64_t(10) * r;
}

int32_t Next(const Heiro* h, int32_t i) { return i + 1 < h->count ? i + 1 : 0; }

// Quick rejections that answer as the exact rules do, tested before them
// (the inside test asks them for every edge of a contour): a point on an
// edge lies within 5 units of a line's ends' box, or in an arc's ring or
// near one of its ends.
constexpr int32_t kNearBoxReach = 6;

inline bool InReach(FmtXY p, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return int64_t{p.x} >= int64_t{std::min(ax, bx)} - kNearBoxReach &&
         int64_t{p.x} <= int64_t{std::max(ax, bx)} + kNearBoxReach &&
         int64_t{p.y} >= int64_t{std::min(ay, by)} - kNearBoxReach &&
         int64_t{p.y} <= int64_t{std::max(ay, by)} + kNearBoxReach;
}

inline bool NearVertex(FmtXY p, const HeiroVertex& v) {
  return std::llabs(int64_t{p.x} - v.x) <= kNearBoxReach && std::llabs(int64_t{p.y} - v.y) <= kNearBoxReach;
}

// The ring test holds only within the circle's box grown by 5 units: it asks
// for dx^2 + dy^2 under (r + 5)^2.
inline bool InRingBox(FmtXY p, const HeiroVertex& v) {
  const int64_t reach = int64_t{v.radius} + kNearBoxReach;
  return std::llabs(int64_t{p.x} - v.cx) <= reach && std::llabs(int64_t{p.y} - v.cy) <= reach;
}

bool MayTouchEdge(FmtXY p, const HeiroVertex& v, const HeiroVertex& w) {
  if (v.kind == kHeiroLine) return InReach(p, v.x, v.y, w.x, w.y);
  return NearVertex(p, v) || NearVertex(p, w) || (InRingBox(p, v) && RingTest(p, v.cx, v.cy, v.radius));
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

namespace {

// The on-arc rule: near an end, or in the ring and in the arc's turn (the
// arc rule of the crossings, decided without angles where certain).
int OnArc(FmtXY p, const ArcEdgeRec& a) {
  if (Near(p, FmtXY{a.sx, a.sy}) || Near(p, FmtXY{a.ex, a.ey})) return 1;
  if (!RingTest(p, a.cx, a.cy, a.radius)) return 0;
  return ArcAcceptsPoint(p.x, p.y, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy) ? 1 : 0;
}

}  // namespace

int PointOnArcCheck(FmtXY p, const ArcEdgeRec& a) { return OnArc(p, a); }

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

namespace {

// How far a point of SegmentArcCrossCount's may lie from where the crossing
// rules put it (see note 2), and more.
constexpr double kSureMargin = 8;

// 1 when v lies surely within the crossing rules' extent of [e1, e2] (5
// units beyond, exclusive), 0 when surely beyond it, -1 when near its border.
int SureInExtent(double v, int32_t e1, int32_t e2) {
  const double lo = double(std::min(e1, e2)) - kGeoNearUnits, hi = double(std::max(e1, e2)) + kGeoNearUnits;
  if (v > lo + kSureMargin && v < hi - kSureMargin) return 1;
  if (v < lo - kSureMargin || v > hi + kSureMargin) return 0;
  return -1;
}

// 1 when the arc rule of the crossings surely accepts the point (x, y) of
// the arc's circle, 0 when it surely does not, -1 when unsure.
int SureOnArc(double x, double y, const ArcSpan& span) {
  switch (span.AcceptsNear(x, y, kSureMargin)) {
    case Verdict::kYes:
      return 1;
    case Verdict::kNo:
      return 0;
    default:
      return -1;
  }
}

}  // namespace

int SegmentArcCrossCount(const LineEdgeRec& s, const ArcEdgeRec& a) {
  const double dx = double(s.ex) - s.sx, dy = double(s.ey) - s.sy, r = a.radius;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0) || !(r > 2 * kSureMargin)) return -1;
  const double ux = dx / len, uy = dy / len, cx = double(a.cx) - s.sx, cy = double(a.cy) - s.sy;
  const double along = ux * cx + uy * cy, across = std::fabs(ux * cy - uy * cx);
  // A line within 5 units of touching the circle or beyond it counts none.
  if (across > r - kGeoNearUnits + 1) return 0;
  if (across > r - kGeoNearUnits - 1) return -1;
  const double half = std::sqrt(r * r - across * across);
  const ArcSpan span(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy);
  int count = 0;
  for (double t : {along - half, along + half}) {
    const double x = s.sx + t * ux, y = s.sy + t * uy;
    const int inX = SureInExtent(x, s.sx, s.ex), inY = SureInExtent(y, s.sy, s.ey);
    if (inX == 0 || inY == 0) continue;
    const int onArc = SureOnArc(x, y, span);
    if (onArc == 0) continue;
    if (inX < 0 || inY < 0 || onArc < 0) return -1;
    ++count;
  }
  return count;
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

int HeiroPointOnEdgeQuick(FmtXY p, const Heiro* h, int32_t i, bool quick) {
  int32_t j = Next(h, i);
  if (quick && !MayTouchEdge(p, (*h)[i], (*h)[j])) return 0;
  if ((*h)[i].kind == kHeiroLine) return PointOnSegmentCheck(p, FmtXY{(*h)[i].x, (*h)[i].y}, FmtXY{(*h)[j].x, (*h)[j].y});
  return OnArc(p, HeiroArcEdge(h, i, j, 1));
}

int HeiroPointOnEdge(int32_t x, int32_t y, const Heiro* h, int32_t i) {
  return HeiroPointOnEdgeQuick(FmtXY{x, y}, h, i, !VoidBoolPlain());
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
