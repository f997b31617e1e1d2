// The inside-at-a-distance test of two regions (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The boundaries are compared edge against edge: the edges of the outer
//     region are listed in the cells of a grid their box (grown by d) covers,
//     and each edge of the inner region is measured against those its own
//     box meets. Distances are exact for lines and arcs (the least distance
//     between two such curves is at an end of one, at a crossing, or on the
//     line through an arc's centre square to the other curve), in long
//     double, so that products of coordinates up to 10^8 stay exact enough.
// (2) Once the boundaries keep apart, each contour lies wholly on one side
//     of the other region's boundary: one vertex tells where, by the
//     engine's own inside test (the vertex is far from every edge, so the
//     test's tolerances do not come in).
// (3) Most pairs of edges lie well apart: their distance is worked out first
//     in double, and only one within a unit of the least distance is
//     measured again in long double, whose answer decides. The double answer
//     lies far closer than a unit to the long double one: the coordinates
//     are whole numbers of 32 bits, so differences and the candidate points
//     carry errors of about 1e-6 units; where the two can pick different
//     candidates (a crossing at an end, a point on an arc's end angle, a
//     tangent line) those candidates lie within such an error of another
//     both take (the end itself, or a distance of about nothing).
// (4) Before the quick distance, a pair with an arc is passed over when the
//     other edge's distances from the arc's centre all differ from those
//     of the arc's points (its radius, and its ends) by more than the quick
//     test's bound and its margin: points P and Q lie at least
//     | |P - C| - |Q - C| | apart. The bound's double errors are far below that margin, so
//     it passes over only pairs the quick test passes over too, and the
//     answer is the same.
#include "core/void/offset_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/void/offset_check_internal.h"
#include "core/void/region_sides.h"
#include "core/void/void_owner.h"

namespace {

using Real = long double;
constexpr Real kTwoPi = 6.283185307179586476925286766559L;

// An edge: a line from a to b, or an arc counterclockwise from a to b about
// c, sweeping 'sweep' radians from angle 'start' (2 pi for a whole circle).
template <typename R>
struct EdgeIn {
  R ax, ay, bx, by;
  bool arc;
  R cx, cy, r, start, sweep;
  R minx, miny, maxx, maxy;  // a box holding the edge
};
using Edge = EdgeIn<Real>;
// The same edge in double, for the quick distance (note 3).
using QuickEdge = EdgeIn<double>;
// How far the quick distance of two edges may lie from the exact one, with
// room to spare (note 3).
constexpr double kQuickMargin = 1;

QuickEdge Quick(const Edge& e) {
  return QuickEdge{double(e.ax),   double(e.ay),   double(e.bx),    double(e.by),    e.arc,
                   double(e.cx),   double(e.cy),   double(e.r),     double(e.start), double(e.sweep),
                   double(e.minx), double(e.miny), double(e.maxx),  double(e.maxy)};
}

template <typename R>
R Angle(R x, R y) {
  R a = std::atan2(y, x);
  return a < 0 ? a + R(kTwoPi) : a;
}

template <typename R>
bool InSweepAngle(const EdgeIn<R>& e, R angle) {
  R off = angle - e.start;
  while (off < 0) off += R(kTwoPi);
  while (off >= R(kTwoPi)) off -= R(kTwoPi);
  return off <= e.sweep + R(1e-12L);
}

// Whether the direction (dx, dy) from the centre lies in the arc's sweep; a
// whole circle holds every direction, with no angle to work out.
template <typename R>
bool InSweep(const EdgeIn<R>& e, R dx, R dy) {
  return e.sweep >= R(kTwoPi) || InSweepAngle(e, Angle(dx, dy));
}

// The quick edges' sweep test by the turns from the arc's ends, with no
// angle to work out: at an end it may answer otherwise than the angle test,
// which only picks another candidate there within a rounding (note 3).
bool InSweep(const QuickEdge& e, double dx, double dy) {
  if (e.sweep >= double(kTwoPi)) return true;
  const double fromStart = (e.ax - e.cx) * dy - (e.ay - e.cy) * dx;
  const double toEnd = dx * (e.by - e.cy) - dy * (e.bx - e.cx);
  return e.sweep <= double(kTwoPi / 2) ? fromStart >= 0 && toEnd >= 0 : fromStart >= 0 || toEnd >= 0;
}

Edge MakeEdge(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  Edge e{};
  e.ax = v.x, e.ay = v.y, e.bx = w.x, e.by = w.y;
  e.arc = (v.kind == kHeiroArcCcw || v.kind == kHeiroArcCw) && v.radius > 0;
  if (!e.arc) {
    e.minx = std::min(e.ax, e.bx), e.maxx = std::max(e.ax, e.bx);
    e.miny = std::min(e.ay, e.by), e.maxy = std::max(e.ay, e.by);
    return e;
  }
  e.cx = v.cx, e.cy = v.cy, e.r = v.radius;
  // Clockwise arcs are the counterclockwise ones from their far end.
  if (v.kind == kHeiroArcCw) std::swap(e.ax, e.bx), std::swap(e.ay, e.by);
  e.start = Angle(e.ax - e.cx, e.ay - e.cy);
  const Real end = Angle(e.bx - e.cx, e.by - e.cy);
  e.sweep = end - e.start;
  if (e.sweep < 0) e.sweep += kTwoPi;
  if ((v.x == w.x && v.y == w.y) || e.sweep == 0) e.sweep = kTwoPi;
  e.minx = e.cx - e.r, e.maxx = e.cx + e.r, e.miny = e.cy - e.r, e.maxy = e.cy + e.r;
  // The ends may lie a rounding off the circle.
  e.minx = std::min({e.minx, e.ax, e.bx}), e.maxx = std::max({e.maxx, e.ax, e.bx});
  e.miny = std::min({e.miny, e.ay, e.by}), e.maxy = std::max({e.maxy, e.ay, e.by});
  return e;
}

template <typename R>
R Dist(R ax, R ay, R bx, R by) { return std::hypot(ax - bx, ay - by); }

template <typename R>
R PointLine(R px, R py, const EdgeIn<R>& s) {
  const R dx = s.bx - s.ax, dy = s.by - s.ay, len2 = dx * dx + dy * dy;
  if (len2 == 0) return Dist(px, py, s.ax, s.ay);
  const R t = std::clamp(((px - s.ax) * dx + (py - s.ay) * dy) / len2, R(0), R(1));
  return Dist(px, py, s.ax + t * dx, s.ay + t * dy);
}

template <typename R>
R PointArc(R px, R py, const EdgeIn<R>& a) {
  const R rx = px - a.cx, ry = py - a.cy;
  R best = std::min(Dist(px, py, a.ax, a.ay), Dist(px, py, a.bx, a.by));
  if ((rx != 0 || ry != 0) && InSweep(a, rx, ry)) best = std::min(best, std::fabs(std::hypot(rx, ry) - a.r));
  return best;
}

template <typename R>
R Cross(R ox, R oy, R ax, R ay, R bx, R by) { return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox); }

template <typename R>
bool LinesCross(const EdgeIn<R>& s, const EdgeIn<R>& t) {
  const R d1 = Cross(s.ax, s.ay, s.bx, s.by, t.ax, t.ay), d2 = Cross(s.ax, s.ay, s.bx, s.by, t.bx, t.by);
  const R d3 = Cross(t.ax, t.ay, t.bx, t.by, s.ax, s.ay), d4 = Cross(t.ax, t.ay, t.bx, t.by, s.bx, s.by);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// A line against an arc: besides the ends, the points where the line's
// square through the centre meets the circle, and any crossing.
template <typename R>
R LineArc(const EdgeIn<R>& s, const EdgeIn<R>& a) {
  R best = std::min({PointArc(s.ax, s.ay, a), PointArc(s.bx, s.by, a), PointLine(a.ax, a.ay, s),
                     PointLine(a.bx, a.by, s)});
  const R dx = s.bx - s.ax, dy = s.by - s.ay, len2 = dx * dx + dy * dy;
  if (len2 == 0) return best;
  const R len = std::sqrt(len2);
  const R t = ((a.cx - s.ax) * dx + (a.cy - s.ay) * dy) / len2;  // the centre's foot
  const R fx = s.ax + t * dx, fy = s.ay + t * dy;
  const R h = Dist(fx, fy, a.cx, a.cy);
  if (t >= 0 && t <= 1 && h > 0 && InSweep(a, fx - a.cx, fy - a.cy)) best = std::min(best, std::fabs(h - a.r));
  if (h < a.r) {
    const R run = std::sqrt(a.r * a.r - h * h) / len;
    for (R u : {t - run, t + run}) {
      if (u < 0 || u > 1) continue;
      const R x = s.ax + u * dx, y = s.ay + u * dy;
      if (InSweep(a, x - a.cx, y - a.cy)) return 0;
    }
  }
  return best;
}

template <typename R>
R ArcArc(const EdgeIn<R>& a, const EdgeIn<R>& b) {
  R best = std::min({PointArc(a.ax, a.ay, b), PointArc(a.bx, a.by, b), PointArc(b.ax, b.ay, a),
                     PointArc(b.bx, b.by, a)});
  const R dx = b.cx - a.cx, dy = b.cy - a.cy, dc = std::hypot(dx, dy);
  if (dc == 0) return best;  // concentric: the ends above cover every overlap
  const R ux = dx / dc, uy = dy / dc;
  // The points of each circle on the line of centres.
  for (R sa : {R(1), R(-1)}) {
    const R px = a.cx + sa * a.r * ux, py = a.cy + sa * a.r * uy;
    if (!InSweep(a, px - a.cx, py - a.cy)) continue;
    for (R sb : {R(1), R(-1)}) {
      const R qx = b.cx + sb * b.r * ux, qy = b.cy + sb * b.r * uy;
      if (InSweep(b, qx - b.cx, qy - b.cy)) best = std::min(best, Dist(px, py, qx, qy));
    }
  }
  // Crossings of the circles.
  if (dc <= a.r + b.r && dc >= std::fabs(a.r - b.r)) {
    const R along = (a.r * a.r - b.r * b.r + dc * dc) / (2 * dc);
    const R across = std::sqrt(std::max(R(0), a.r * a.r - along * along));
    for (R sgn : {R(1), R(-1)}) {
      const R x = a.cx + along * ux - sgn * across * uy, y = a.cy + along * uy + sgn * across * ux;
      if (InSweep(a, x - a.cx, y - a.cy) && InSweep(b, x - b.cx, y - b.cy)) return 0;
    }
  }
  return best;
}

template <typename R>
R EdgeDistance(const EdgeIn<R>& s, const EdgeIn<R>& t) {
  if (!s.arc && !t.arc) {
    if (LinesCross(s, t)) return 0;
    return std::min({PointLine(s.ax, s.ay, t), PointLine(s.bx, s.by, t), PointLine(t.ax, t.ay, s),
                     PointLine(t.bx, t.by, s)});
  }
  if (!s.arc) return LineArc(s, t);
  if (!t.arc) return LineArc(t, s);
  return ArcArc(s, t);
}

// The distances from point (px, py) to the points of edge e lie in
// [*lo, *hi]: an arc's whole circle and its ends, which may lie a rounding
// off it and are points of the edge to the distances too.
void DistanceRange(double px, double py, const QuickEdge& e, double* lo, double* hi) {
  const double da = Dist(px, py, e.ax, e.ay), db = Dist(px, py, e.bx, e.by);
  *hi = std::max(da, db);
  if (!e.arc) {
    *lo = PointLine(px, py, e);
    return;
  }
  const double dc = Dist(px, py, e.cx, e.cy);
  *lo = std::min({std::fabs(dc - e.r), da, db}), *hi = std::max(*hi, dc + e.r);
}

// Whether the quick distance of the two edges, one of them an arc, surely
// exceeds CLEAR: every point of the other edge lies at a distance from the
// arc's centre further than CLEAR from that of every point of the arc (its
// radius, and its ends), so it lies as far from the arc (note 4). Cheaper
// than the distance, whose sweep tests take angles: most pairs of arcs the
// cells bring together are an arc and the concentric one it was offset
// from, or its tangent neighbours.
bool ArcKeepsClear(const QuickEdge& a, const QuickEdge& other, double clear) {
  double lo, hi;
  DistanceRange(a.cx, a.cy, other, &lo, &hi);
  const double da = Dist(a.cx, a.cy, a.ax, a.ay), db = Dist(a.cx, a.cy, a.bx, a.by);
  return std::min({a.r, da, db}) > hi + clear || std::max({a.r, da, db}) < lo - clear;
}

bool SurelyClear(const QuickEdge& s, const QuickEdge& t, double clear) {
  return (s.arc && ArcKeepsClear(s, t, clear)) || (t.arc && ArcKeepsClear(t, s, clear));
}

std::vector<Edge> EdgesOf(const Nuri* r) {
  std::vector<Edge> out;
  size_t n = 0;
  for (int32_t k = 0; k < r->count; ++k) n += size_t((*r)[k]->count);
  out.reserve(n);
  for (int32_t k = 0; k < r->count; ++k)
    for (int32_t i = 0; i < (*r)[k]->count; ++i) out.push_back(MakeEdge((*r)[k], i));
  return out;
}

// Whether every edge of 'inner' keeps at least 'least' from every edge of
// 'outer'.
bool EdgesKeepApart(const std::vector<Edge>& inner, const std::vector<Edge>& outer, Real least) {
  if (inner.empty() || outer.empty()) return true;
  Real minx = outer[0].minx, miny = outer[0].miny, maxx = outer[0].maxx, maxy = outer[0].maxy;
  for (const Edge& e : outer) {
    minx = std::min(minx, e.minx), miny = std::min(miny, e.miny);
    maxx = std::max(maxx, e.maxx), maxy = std::max(maxy, e.maxy);
  }
  minx -= least, miny -= least, maxx += least, maxy += least;
  // About four edges a cell, never cells narrower than the distance.
  const Real area = std::max(Real(1), (maxx - minx) * (maxy - miny));
  Real cell = std::max({least, std::sqrt(area * 4 / Real(outer.size())), Real(1)});
  while ((maxx - minx) / cell * ((maxy - miny) / cell) > 4e6) cell *= 2;
  const int64_t nx = int64_t((maxx - minx) / cell) + 1, ny = int64_t((maxy - miny) / cell) + 1;
  const auto cx = [&](Real x) { return std::clamp<int64_t>(int64_t((x - minx) / cell), 0, nx - 1); };
  const auto cy = [&](Real y) { return std::clamp<int64_t>(int64_t((y - miny) / cell), 0, ny - 1); };
  std::vector<std::pair<int64_t, int32_t>> listed;
  for (size_t i = 0; i < outer.size(); ++i) {
    const Edge& e = outer[i];
    for (int64_t y = cy(e.miny - least); y <= cy(e.maxy + least); ++y)
      for (int64_t x = cx(e.minx - least); x <= cx(e.maxx + least); ++x) listed.push_back({y * nx + x, int32_t(i)});
  }
  std::sort(listed.begin(), listed.end());
  std::vector<QuickEdge> quick;
  quick.reserve(outer.size());
  for (const Edge& e : outer) quick.push_back(Quick(e));
  const double clear = double(least) + kQuickMargin;
  std::vector<int32_t> seen(outer.size(), -1);
  for (size_t k = 0; k < inner.size(); ++k) {
    const Edge& e = inner[k];
    const QuickEdge q = Quick(e);
    if (e.maxx < minx || e.minx > maxx || e.maxy < miny || e.miny > maxy) continue;
    for (int64_t y = cy(e.miny); y <= cy(e.maxy); ++y)
      for (int64_t x = cx(e.minx); x <= cx(e.maxx); ++x) {
        const int64_t c = y * nx + x;
        auto it = std::lower_bound(listed.begin(), listed.end(), std::pair<int64_t, int32_t>{c, -1});
        for (; it != listed.end() && it->first == c; ++it) {
          if (seen[size_t(it->second)] == int32_t(k)) continue;
          seen[size_t(it->second)] = int32_t(k);
          const Edge& o = outer[size_t(it->second)];
          if (o.minx - least > e.maxx || e.minx > o.maxx + least || o.miny - least > e.maxy ||
              e.miny > o.maxy + least)
            continue;
          const QuickEdge& oq = quick[size_t(it->second)];
          if (SurelyClear(q, oq, clear + kQuickMargin) || EdgeDistance(q, oq) > clear) continue;
          if (EdgeDistance(e, o) < least) return false;
        }
      }
  }
  return true;
}

// Copies with current derived data, for the inside test.
NuriPtr Fresh(const Nuri* r) {
  NuriPtr dup(NuriDup(r));
  for (int32_t k = 0; dup && k < dup->count; ++k) HeiroUpdateBox((*dup)[k]);
  return dup;
}

}  // namespace

bool NuriKeepsInside(const Nuri* inner, const Nuri* outer, int32_t d, int32_t slack) {
  if (!inner || inner->count < 1) return true;
  if (!outer || outer->count < 1) return false;
  for (int32_t k = 0; k < inner->count; ++k)
    if ((*inner)[k]->count < 1) return false;
  // With no distance left to keep past the slack no two edges can break it
  // (none lie nearer than 0): the edge pass is skipped, not made in vain.
  if (d > slack && !EdgesKeepApart(EdgesOf(inner), EdgesOf(outer), Real(d) - Real(slack))) return false;
  NuriPtr in(Fresh(inner)), out(Fresh(outer));
  if (!in || !out) return false;
  const RegionSides inSides(in.get()), outSides(out.get());
  for (int32_t k = 0; k < in->count; ++k) {
    const HeiroVertex& v = (*(*in)[k])[0];
    // Boundary answers come only from distances the inside test cannot
    // tell apart (at most its 5 units), which the edge test has passed.
    if (outSides(v.x, v.y) < 0) return false;
  }
  for (int32_t k = 0; k < out->count; ++k) {
    const Heiro* h = (*out)[k];
    if (h->count > 0 && inSides((*h)[0].x, (*h)[0].y) > 0) return false;
  }
  return true;
}

long double OffsetCheckEdgeDistance(const Heiro* a, int32_t i, const Heiro* b, int32_t j) {
  return EdgeDistance(MakeEdge(a, i), MakeEdge(b, j));
}

double OffsetCheckQuickDistance(const Heiro* a, int32_t i, const Heiro* b, int32_t j) {
  return EdgeDistance(Quick(MakeEdge(a, i)), Quick(MakeEdge(b, j)));
}

double OffsetCheckQuickMargin() { return kQuickMargin; }

bool OffsetCheckSurelyClear(const Heiro* a, int32_t i, const Heiro* b, int32_t j, double clear) {
  return SurelyClear(Quick(MakeEdge(a, i)), Quick(MakeEdge(b, j)), clear);
}
