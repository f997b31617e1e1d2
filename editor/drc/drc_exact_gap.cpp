// Exact copper gaps of the design rule check (see the header).
//
// Distances are taken between the cores in doubles, relative to the first
// shape's first point so that board coordinates lose no precision. Between
// two cores the nearest pair is an end of one against the other, a crossing,
// or (for arcs) a point on the line through a centre: every candidate below
// is the distance of a real pair of points, so the least is the distance.
#include "editor/drc/drc_exact_gap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/base/check/line_checks.h"
#include "core/base/check/pad_checks.h"

namespace {

struct P {
  double x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Len(P a) { return std::hypot(a.x, a.y); }

// A core relative to the origin of the measure.
struct Core {
  DrcExactShape::Kind kind;
  P a, b, c;  // ends (a point has a only) and an arc's centre
  double r;
};

// The nearest pair found so far.
struct Best {
  double d = std::numeric_limits<double>::infinity();
  P on1{}, on2{};
  void Take(double dist, P p1, P p2) {
    if (dist < d) d = dist, on1 = p1, on2 = p2;
  }
};

constexpr double kTurn = 2 * std::numbers::pi;

double Angle(P v) {
  const double t = std::atan2(v.y, v.x);
  return t < 0 ? t + kTurn : t;
}

// True when the direction v from the arc's centre lies within the arc
// (counterclockwise from a to b; a full circle when a == b).
bool InRange(const Core& arc, P v) {
  if (arc.a.x == arc.b.x && arc.a.y == arc.b.y) return true;
  const double s = Angle(arc.a - arc.c), e = Angle(arc.b - arc.c), t = Angle(v);
  const double span = std::fmod(e - s + kTurn, kTurn), at = std::fmod(t - s + kTurn, kTurn);
  return at <= span;
}

P NearestOnSegment(P p, P a, P b) {
  const P ab = b - a;
  const double l2 = Dot(ab, ab);
  if (l2 == 0) return a;
  const double t = std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0);
  return a + ab * t;
}

void PointSegment(P p, P a, P b, Best* best, bool pointFirst) {
  const P q = NearestOnSegment(p, a, b);
  pointFirst ? best->Take(Len(p - q), p, q) : best->Take(Len(p - q), q, p);
}

void PointArc(P p, const Core& arc, Best* best, bool pointFirst) {
  auto take = [&](P q) { pointFirst ? best->Take(Len(p - q), p, q) : best->Take(Len(p - q), q, p); };
  take(arc.a);
  take(arc.b);
  const P v = p - arc.c;
  const double l = Len(v);
  if (l == 0) return;
  if (InRange(arc, v)) take(arc.c + v * (arc.r / l));
}

// Where segment ab meets the arc's circle, within the segment and the arc.
void SegmentArcCrossings(P a, P b, const Core& arc, Best* best) {
  const P d = b - a, f = a - arc.c;
  const double A = Dot(d, d), B = 2 * Dot(f, d), C = Dot(f, f) - arc.r * arc.r;
  const double disc = B * B - 4 * A * C;
  if (A == 0 || disc < 0) return;
  const double s = std::sqrt(disc);
  for (double t : {(-B - s) / (2 * A), (-B + s) / (2 * A)}) {
    if (t < 0 || t > 1) continue;
    const P q = a + d * t;
    if (InRange(arc, q - arc.c)) best->Take(0, q, q);
  }
}

void SegmentSegment(const Core& s, const Core& t, Best* best) {
  const P r = s.b - s.a, q = t.b - t.a;
  const double den = Cross(r, q);
  if (den != 0) {
    const double u = Cross(t.a - s.a, q) / den, v = Cross(t.a - s.a, r) / den;
    if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
      const P x = s.a + r * u;
      best->Take(0, x, x);
      return;
    }
  }
  PointSegment(s.a, t.a, t.b, best, true);
  PointSegment(s.b, t.a, t.b, best, true);
  PointSegment(t.a, s.a, s.b, best, false);
  PointSegment(t.b, s.a, s.b, best, false);
}

void SegmentArc(const Core& s, const Core& arc, Best* best, bool segmentFirst) {
  PointArc(s.a, arc, best, segmentFirst);
  PointArc(s.b, arc, best, segmentFirst);
  PointSegment(arc.a, s.a, s.b, best, !segmentFirst);
  PointSegment(arc.b, s.a, s.b, best, !segmentFirst);
  SegmentArcCrossings(s.a, s.b, arc, best);
  // The foot of the centre on the segment and the arc's point toward it.
  const P foot = NearestOnSegment(arc.c, s.a, s.b);
  const P v = foot - arc.c;
  const double l = Len(v);
  if (l > 0 && InRange(arc, v)) {
    const P on = arc.c + v * (arc.r / l);
    segmentFirst ? best->Take(Len(foot - on), foot, on) : best->Take(Len(foot - on), on, foot);
  }
}

void ArcArc(const Core& p, const Core& q, Best* best) {
  PointArc(p.a, q, best, true);
  PointArc(p.b, q, best, true);
  PointArc(q.a, p, best, false);
  PointArc(q.b, p, best, false);
  const P d = q.c - p.c;
  const double l = Len(d);
  if (l == 0) return;  // concentric: an end of one faces the other
  // The circles' crossings.
  const double along = (l * l + p.r * p.r - q.r * q.r) / (2 * l), h2 = p.r * p.r - along * along;
  if (h2 >= 0) {
    const double h = std::sqrt(h2);
    const P m = p.c + d * (along / l), n{-d.y / l * h, d.x / l * h};
    for (P x : {m + n, m - n * 1.0})
      if (InRange(p, x - p.c) && InRange(q, x - q.c)) best->Take(0, x, x);
  }
  // Points on the line of the centres.
  const P u = d * (1 / l);
  for (double sp : {1.0, -1.0}) {
    for (double sq : {1.0, -1.0}) {
      const P on1 = p.c + u * (sp * p.r), on2 = q.c + u * (sq * q.r);
      if (InRange(p, on1 - p.c) && InRange(q, on2 - q.c)) best->Take(Len(on1 - on2), on1, on2);
    }
  }
}

Core CoreOf(const DrcExactShape& s, P origin) {
  return Core{s.kind, P{s.x1, s.y1} - origin, P{s.x2, s.y2} - origin, P{s.cx, s.cy} - origin, s.r};
}

Best Nearest(const Core& a, const Core& b) {
  Best best;
  using K = DrcExactShape;
  if (a.kind == K::kPoint && b.kind == K::kPoint) best.Take(Len(a.a - b.a), a.a, b.a);
  else if (a.kind == K::kPoint) b.kind == K::kSegment ? PointSegment(a.a, b.a, b.b, &best, true) : PointArc(a.a, b, &best, true);
  else if (b.kind == K::kPoint) a.kind == K::kSegment ? PointSegment(b.a, a.a, a.b, &best, false) : PointArc(b.a, a, &best, false);
  else if (a.kind == K::kSegment && b.kind == K::kSegment) SegmentSegment(a, b, &best);
  else if (a.kind == K::kSegment) SegmentArc(a, b, &best, true);
  else if (b.kind == K::kSegment) SegmentArc(b, a, &best, false);
  else ArcArc(a, b, &best);
  return best;
}

// The point 'dist' from p toward q (p itself when they coincide).
P Toward(P p, P q, double dist) {
  const double l = Len(q - p);
  return l == 0 ? p : p + (q - p) * (dist / l);
}

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

// The kernel's record before a call, put back when its contact is refused.
struct Saved {
  int32_t distance, ax, ay, bx, by;
  explicit Saved(const DrcCheckResult& r) : distance(r.distance), ax(r.ax), ay(r.ay), bx(r.bx), by(r.by) {}
  void Restore(DrcCheckResult* r) const {
    r->distance = distance, r->ax = ax, r->ay = ay, r->bx = bx, r->by = by;
  }
};

// The box of a copper grown by 'more'; an arc's is its circle's.
struct Box {
  double x1, y1, x2, y2;
};
Box BoxOf(const DrcExactShape& s, double more) {
  const double g = s.grow + more;
  if (s.kind == DrcExactShape::kArc) return {s.cx - s.r - g, s.cy - s.r - g, s.cx + s.r + g, s.cy + s.r + g};
  return {std::min(s.x1, s.x2) - g, std::min(s.y1, s.y2) - g, std::max(s.x1, s.x2) + g, std::max(s.y1, s.y2) + g};
}

bool Apart(const DrcExactShape& a, const DrcExactShape& b, double clearance) {
  const Box p = BoxOf(a, clearance), q = BoxOf(b, 0);
  return p.x2 < q.x1 || q.x2 < p.x1 || p.y2 < q.y1 || q.y2 < p.y1;
}

// Settles the kernel's result 'k' by the exact gap of a and b.
int Settle(int k, const std::optional<DrcExactShape>& a, const std::optional<DrcExactShape>& b, const Saved& before,
           DrcCheckResult* r) {
  if ((k != kDrcNone && k != kDrcContact) || !a || !b) return k;
  if (k == kDrcNone && Apart(*a, *b, r->clearance)) return k;
  const DrcExactGap g = DrcExact_Gap(*a, *b);
  if (g.gap < 0) return k;  // overlaps follow the kernel's connection allowance
  if (k == kDrcContact) {
    if (g.gap >= r->clearance && r->distance >= 0) {
      before.Restore(r);
      return kDrcNone;
    }
    return k;
  }
  if (!(g.gap < r->clearance)) return k;
  const int32_t gap = static_cast<int32_t>(std::floor(g.gap));
  if (kDrcContact > r->errorClass || (kDrcContact == r->errorClass && gap < r->distance)) {
    r->distance = gap;
    r->ax = Round(g.ax), r->ay = Round(g.ay), r->bx = Round(g.bx), r->by = Round(g.by);
  }
  return kDrcContact;
}

}  // namespace

std::optional<DrcExactShape> DrcExact_Line(const DRCLA& line) {
  if (line.aperture % 2 != 0 || line.aperture > kDrcMaxApertureShape) return std::nullopt;
  DrcExactShape s;
  s.x1 = line.x1, s.y1 = line.y1, s.x2 = line.x2, s.y2 = line.y2;
  s.grow = line.width / 2.0;
  if (line.kind == kDrclaArc) {
    s.kind = DrcExactShape::kArc;
    s.cx = line.dx, s.cy = line.dy, s.r = line.length;
  } else {
    s.kind = DrcExactShape::kSegment;
  }
  return s;
}

std::optional<DrcExactShape> DrcExact_Pad(const DrcPadShape& pad) {
  DrcExactShape s;
  s.x1 = s.x2 = pad.x, s.y1 = s.y2 = pad.y;
  if (pad.shape == kPadRound || (pad.shape == kPadOblong && pad.u == pad.v)) {
    s.grow = pad.u;
    return s;
  }
  if (pad.shape != kPadOblong) return std::nullopt;
  const double r = std::min(pad.u, pad.v), ru = pad.u - r, rv = pad.v - r;
  s.kind = DrcExactShape::kSegment;
  s.x1 = pad.x - ru, s.x2 = pad.x + ru, s.y1 = pad.y - rv, s.y2 = pad.y + rv;
  s.grow = r;
  return s;
}

DrcExactGap DrcExact_Gap(const DrcExactShape& a, const DrcExactShape& b) {
  const P origin{a.x1, a.y1};
  const Best best = Nearest(CoreOf(a, origin), CoreOf(b, origin));
  const P onA = Toward(best.on1, best.on2, a.grow) + origin, onB = Toward(best.on2, best.on1, b.grow) + origin;
  return DrcExactGap{best.d - a.grow - b.grow, onA.x, onA.y, onB.x, onB.y};
}

int DrcExact_LinLin(DRCLA* a, DRCLA* b, DrcCheckResult* r) {
  const Saved before(*r);
  const int k = drcCheck_LinLin(a, b, r);
  return Settle(k, DrcExact_Line(*a), DrcExact_Line(*b), before, r);
}

int DrcExact_PadLin(const DrcPadShape& a, DRCLA* b, DrcCheckResult* r) {
  const Saved before(*r);
  const int k = drcCheck_PadLin(a, b, r);
  return Settle(k, DrcExact_Pad(a), DrcExact_Line(*b), before, r);
}

int16_t DrcExact_PadPad(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  const Saved before(*r);
  const int16_t k = drcCheck_PadPad(a, b, r);
  return static_cast<int16_t>(Settle(k, DrcExact_Pad(a), DrcExact_Pad(b), before, r));
}
