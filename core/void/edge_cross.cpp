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
// (3) SegmentArcCrossParity: when both of those points lie surely within
//     the segment's extent, every point the rule finds does (the rule's
//     points lie within 5 units of them), and the count is the number the
//     arc rule accepts. The rule's two points split the circle into two
//     arcs, one on either side of a line within 5 units of the segment's
//     (its own line, or the parallel through the centre when the line
//     passes within 5 units of it). An end lying over 16 units off the line
//     and within 4 of the circle (its squared distance from the centre
//     within 4r of r^2) points at a circle point over 7 units off that
//     line, on the end's side, and lies over 10 units from every rule
//     point, so only the directions decide, and they lie far apart against
//     the rule's precision: the turn from one end to the other holds one of
//     the points when the ends lie on different sides, and none or both
//     when on the same side (a whole circle, ends equal, holds both).
// (4) The counts, and the on-arc rule off the plain path, tell the arc rule
//     first by cross products with the ends' vectors from the centre: a
//     point over 24 units from the line through the centre and an end lies
//     on one side of it, and so does every point within 8 units of it in x
//     and y (11.4 units), still over 12 units from the end; its direction
//     then lies over 12 / 2^33 radians from the end's, far beyond the
//     rule's precision. An arc whose ends each lie over 24 units from the
//     other end's line turns under half a turn (accepting the points left
//     of the start's line and right of the end's) or over it (left of the
//     first or right of the second), and a point surely outside is over 12
//     units from both ends, so the 5 units at the ends add nothing. Nearer
//     the lines the angles decide.
#include "core/void/edge_cross.h"
#include "core/void/bool_switch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/arc_span.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "core/void/edge_reach.h"

namespace {

constexpr int64_t kNearSquare = int64_t{kGeoNearUnits} * kGeoNearUnits;
constexpr double kArcMeetUnits = 500;

bool Near(FmtXY a, FmtXY b) { return IsNearlyPoint(a.x, a.y, b.x, b.y) != 0; }

int64_t Square(int64_t v) { return v * v; }

bool RingTest(FmtXY p, int32_t cx, int32_t cy, int32_t r) {
  int64_t d = Square(int64_t(p.x) - cx) + Square(int64_t(p.y) - cy) - (Square(r) + kNearSquare);
  return std::llabs(d) < int64_t(10) * r;
}


// Quick rejections that answer as the exact rules do, tested before them
// (the inside test asks them for every edge of a contour): a point on an
// edge lies within 5 units of a line's ends' box, or in an arc's ring or
// near one of its ends.

inline bool InReach(FmtXY p, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return int64_t{p.x} >= int64_t{std::min(ax, bx)} - kOnEdgeReach &&
         int64_t{p.x} <= int64_t{std::max(ax, bx)} + kOnEdgeReach &&
         int64_t{p.y} >= int64_t{std::min(ay, by)} - kOnEdgeReach &&
         int64_t{p.y} <= int64_t{std::max(ay, by)} + kOnEdgeReach;
}

inline bool NearVertex(FmtXY p, const HeiroVertex& v) {
  return std::llabs(int64_t{p.x} - v.x) <= kOnEdgeReach && std::llabs(int64_t{p.y} - v.y) <= kOnEdgeReach;
}

// The ring test holds only within the circle's box grown by 5 units: it asks
// for dx^2 + dy^2 under (r + 5)^2.
inline bool InRingBox(FmtXY p, const HeiroVertex& v) {
  const int64_t reach = int64_t{v.radius} + kOnEdgeReach;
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

// How far a point must lie from the lines through an arc's centre and ends
// for its side of them to tell the arc rule (see note 4).
constexpr double kOffEndLine = 24;

// The side (1 left, -1 right, 0 unsure) a point lies on of a line through
// the centre, given the cross product c of the line's vector with the
// point's and the line vector's squared length.
int SureSide(double c, double lengthSquare) {
  if (!(c * c > kOffEndLine * kOffEndLine * lengthSquare)) return 0;
  return c > 0 ? 1 : -1;
}


// The on-arc rule: near an end, or in the ring and in the arc's turn (the
// arc rule of the crossings, decided without angles where certain; when
// 'quick', by the ends' sides first).
int OnArc(FmtXY p, const ArcEdgeRec& a, bool quick) {
  if (Near(p, FmtXY{a.sx, a.sy}) || Near(p, FmtXY{a.ex, a.ey})) return 1;
  if (!RingTest(p, a.cx, a.cy, a.radius)) return 0;
  if (quick) {
    const int sure = ArcSides(a).Accepts(p.x, p.y);
    if (sure >= 0) return sure;
  }
  return ArcAcceptsPoint(p.x, p.y, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy) ? 1 : 0;
}

}  // namespace

ArcSides::ArcSides(const ArcEdgeRec& a)
    : cx_(a.cx), cy_(a.cy), sx_(double(a.sx) - a.cx), sy_(double(a.sy) - a.cy), ex_(double(a.ex) - a.cx),
      ey_(double(a.ey) - a.cy), full_(a.sx == a.ex && a.sy == a.ey) {
  ss_ = sx_ * sx_ + sy_ * sy_;
  ee_ = ex_ * ex_ + ey_ * ey_;
  const double se = sx_ * ey_ - sy_ * ex_;
  // Under half a turn (1), over it (-1), or near none, half or a whole (0).
  turn_ = SureSide(se, ss_) == SureSide(se, ee_) ? SureSide(se, ss_) : 0;
}

int ArcSides::Accepts(double x, double y) const {
  if (full_) return 1;
  if (!turn_) return -1;
  const double px = x - cx_, py = y - cy_;
  const int fromS = SureSide(sx_ * py - sy_ * px, ss_), toE = SureSide(px * ey_ - py * ex_, ee_);
  if (turn_ > 0) {
    if (fromS < 0 || toE < 0) return 0;
    if (fromS > 0 && toE > 0) return 1;
  } else {
    if (fromS > 0 || toE > 0) return 1;
    if (fromS < 0 && toE < 0) return 0;
  }
  return -1;
}

int PointOnArcCheck(FmtXY p, const ArcEdgeRec& a) { return OnArc(p, a, false); }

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

// 1 when v lies surely within the crossing rules' extent [lo, hi] (exclusive),
// 0 when surely beyond it, -1 when near its border.
int SureInExtent(double v, double lo, double hi) {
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

// How far an arc end may lie off its circle, and must lie off the line, for
// its side to tell the parity (see note 3).
constexpr double kEndOffCircle = 4;
constexpr double kEndOffLine = 16;

// The side of the line an arc end lies on, +1 or -1; 0 when it lies too
// near the line or too far off its circle.
int EndSide(const SegmentLine& l, const ArcEdgeRec& a, int32_t x, int32_t y) {
  const double ex = double(x) - a.cx, ey = double(y) - a.cy, r = a.radius;
  if (!(std::fabs(ex * ex + ey * ey - r * r) <= kEndOffCircle * r)) return 0;
  const double side = l.ux * (double(y) - l.s.sy) - l.uy * (double(x) - l.s.sx);
  return side > kEndOffLine ? 1 : side < -kEndOffLine ? -1 : 0;
}

// The points the segment-arc crossing rule keeps (see notes 2 to 4): their
// number, or with 'parity' its parity; -1 when unsure.
int ArcCrossings(const SegmentLine& l, const ArcEdgeRec& a, bool parity) {
  const double r = a.radius;
  if (!(l.length > 0) || !(r > 2 * kSureMargin)) return -1;
  const double cx = double(a.cx) - l.s.sx, cy = double(a.cy) - l.s.sy;
  const double along = l.ux * cx + l.uy * cy, across = std::fabs(l.ux * cy - l.uy * cx);
  // A line within 5 units of touching the circle or beyond it counts none.
  if (across > r - kGeoNearUnits + 1) return 0;
  if (across > r - kGeoNearUnits - 1) return -1;
  const double half = std::sqrt(r * r - across * across);
  // The two points where the line meets the circle, and whether each lies
  // within the segment's extent (1), beyond it (0) or near its border (-1).
  double x[2], y[2];
  int in[2];
  for (int k = 0; k < 2; ++k) {
    const double t = k ? along + half : along - half;
    x[k] = l.s.sx + t * l.ux;
    y[k] = l.s.sy + t * l.uy;
    const int inX = SureInExtent(x[k], l.xlo, l.xhi), inY = SureInExtent(y[k], l.ylo, l.yhi);
    in[k] = inX == 0 || inY == 0 ? 0 : inX < 0 || inY < 0 ? -1 : 1;
  }
  if (parity && in[0] == 1 && in[1] == 1) {
    const int sideS = EndSide(l, a, a.sx, a.sy), sideE = EndSide(l, a, a.ex, a.ey);
    if (sideS != 0 && sideE != 0) return sideS != sideE ? 1 : 0;
  }
  if (!in[0] && !in[1]) return 0;
  const ArcSides sides(a);
  std::optional<ArcSpan> span;
  int count = 0;
  for (int k = 0; k < 2; ++k) {
    if (in[k] == 0) continue;
    int onArc = sides.Accepts(x[k], y[k]);
    if (onArc < 0) {
      if (!span) span.emplace(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy);
      onArc = SureOnArc(x[k], y[k], *span);
    }
    if (onArc == 0) continue;
    if (in[k] < 0 || onArc < 0) return -1;
    ++count;
  }
  return parity ? count % 2 : count;
}

}  // namespace

SegmentLine::SegmentLine(const LineEdgeRec& seg)
    : s(seg),
      xlo(double(std::min(seg.sx, seg.ex)) - kGeoNearUnits),
      xhi(double(std::max(seg.sx, seg.ex)) + kGeoNearUnits),
      ylo(double(std::min(seg.sy, seg.ey)) - kGeoNearUnits),
      yhi(double(std::max(seg.sy, seg.ey)) + kGeoNearUnits) {
  const double dx = double(s.ex) - s.sx, dy = double(s.ey) - s.sy;
  length = std::sqrt(dx * dx + dy * dy);
  ux = length > 0 ? dx / length : 0;
  uy = length > 0 ? dy / length : 0;
}

int SegmentArcCrossCount(const SegmentLine& l, const ArcEdgeRec& a) { return ArcCrossings(l, a, false); }

int SegmentArcCrossCount(const LineEdgeRec& s, const ArcEdgeRec& a) { return ArcCrossings(SegmentLine(s), a, false); }

int SegmentArcCrossParity(const SegmentLine& l, const ArcEdgeRec& a) { return ArcCrossings(l, a, true); }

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
  int32_t j = HeiroNext(h, i);
  if (quick && !MayTouchEdge(p, (*h)[i], (*h)[j])) return 0;
  if ((*h)[i].kind == kHeiroLine) return PointOnSegmentCheck(p, FmtXY{(*h)[i].x, (*h)[i].y}, FmtXY{(*h)[j].x, (*h)[j].y});
  return OnArc(p, HeiroArcEdge(h, i, j, 1), quick);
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
