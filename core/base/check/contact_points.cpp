// Contact points of check lines and arcs.
//
// NOTES ON THE DESIGN
// (1) Each pair is classed by the distance D of the line (or of the centres)
//     against the radii: beyond reach, apart, cutting (crossing), or touching
//     within the allowance; the class decides which points are computed and
//     which code a caller gets.
// (2) When a cut point lies on the arc but beyond an end of the line, the
//     point is paired with the end of the line that it lies beyond (the end
//     whose coordinate the extent test found exceeded). Taking the end by the
//     test's code alone would name the start for a falling line.
// (3) Degenerate input (a zero radius, concentric arcs) never divides by
//     zero: a point on the centre is paired with the arc's start, concentric
//     arcs are compared in a direction both of them cover.
#include "core/base/check/contact_points.h"

#include <algorithm>
#include <cmath>

#include "core/base/check/check_internal.h"
#include "core/base/check/line_geometry.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"

namespace {

struct Reach {
  double reach;      // R
  double allowance;  // b
};

Reach ReachOf(const DRCLA& p, const DRCLA& q, const DrcCheckResult* r) {
  const int64_t half = int64_t{p.width / 2} + q.width / 2;
  return Reach{double(half + r->clearance), double(std::max<int64_t>(0, half - r->tolerance))};
}

bool OnLine(FmtXY p, const DRCLA& line) { return drcLineOnlinePointCheck(p.x, p.y, line) == 0; }
bool OnArc(FmtXY p, const DRCLA& arc) { return drcArcOnlineAngleCheck(p.x, p.y, arc) == 0; }

// The centre plus (vx, vy) scaled to 'len', offsets truncated.
FmtXY Along(int32_t cx, int32_t cy, double vx, double vy, double len) {
  const double n = std::sqrt(vx * vx + vy * vy);
  return PointOffset(cx, cy, TruncToInt(vx * len / n), TruncToInt(vy * len / n));
}

// The point of the arc's circle nearest to f (the arc's start when f is the
// centre).
FmtXY CirclePointToward(const DRCLA& arc, double fx, double fy) {
  const double vx = fx - arc.dx, vy = fy - arc.dy;
  if (vx == 0 && vy == 0) return FmtXY{arc.x1, arc.y1};
  return Along(arc.dx, arc.dy, vx, vy, arc.length);
}

FmtXY OnCircleAt(int32_t cx, int32_t cy, double r, double angle) {
  return PointOffset(cx, cy, TruncToInt(r * std::cos(angle)), TruncToInt(r * std::sin(angle)));
}

double Dist(FmtXY a, FmtXY b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

int Put(FmtXY out[2], int code, FmtXY p, FmtXY q) {
  out[0] = p;
  out[1] = q;
  return code;
}

}  // namespace

int drcLineArcCrossPointCalc(const DRCLA& line, const DRCLA& arc, FmtXY out[2], const DrcCheckResult* r) {
  const Reach k = ReachOf(line, arc, r);
  const int32_t cx = arc.dx, cy = arc.dy;
  const double rad = arc.length;
  const bool horizontal = line.y1 == line.y2, vertical = !horizontal && line.x1 == line.x2;
  // Foot of the perpendicular from the centre onto the line.
  double fx = cx, fy = cy;
  const bool end_on_centre = (line.x1 == cx && line.y1 == cy) || (line.x2 == cx && line.y2 == cy);
  if (!end_on_centre) {
    if (horizontal) {
      fy = line.y1;
    } else if (vertical) {
      fx = line.x1;
    } else {
      const double m = (double(line.y2) - line.y1) / (double(line.x2) - line.x1), m2 = m * m;
      fx = (line.x1 * m2 + m * (double(cy) - line.y1) + cx) / (m2 + 1);
      fy = line.y1 + m * (fx - line.x1);
    }
  }
  const double d = std::hypot(fx - cx, fy - cy);
  if (horizontal ? d > rad + k.reach : d >= rad + k.reach) return 0;
  const FmtXY foot{dtol(fx), dtol(fy)};
  if (vertical ? d >= rad + k.allowance : d > rad + k.allowance) {
    // Apart: the nearest points of line and circle.
    const FmtXY q = CirclePointToward(arc, fx, fy);
    return Put(out, OnLine(foot, line) && OnArc(q, arc) ? 1 : 0, foot, q);
  }
  if (d > rad - k.allowance) {
    // Touching within the allowance.
    const FmtXY q = CirclePointToward(arc, fx, fy);
    return Put(out, OnLine(foot, line) && OnArc(q, arc) ? 4 : 0, foot, q);
  }
  // The line cuts the circle at P and Q.
  FmtXY p, q;
  if (horizontal || vertical) {
    const int32_t s = dtol(std::sqrt(std::max(0.0, rad * rad - d * d)));
    p = horizontal ? PointOffset(foot.x, foot.y, s, 0) : PointOffset(foot.x, foot.y, 0, s);
    q = horizontal ? PointOffset(foot.x, foot.y, -s, 0) : PointOffset(foot.x, foot.y, 0, -s);
    if (OnLine(p, line) && OnArc(p, arc)) return Put(out, kDrcCrossing, p, p);
    if (OnLine(q, line) && OnArc(q, arc)) return Put(out, kDrcCrossing, q, q);
    return 0;
  }
  if (d >= kGeoCentreOnLineUnits && rad > 0) {
    const double g = std::atan2(fy - cy, fx - cx), h = std::acos(std::min(1.0, d / rad));
    p = OnCircleAt(cx, cy, rad, g + h);
    q = OnCircleAt(cx, cy, rad, g - h);
  } else {
    const double t = std::atan2(double(line.y2) - line.y1, double(line.x2) - line.x1);
    p = OnCircleAt(cx, cy, rad, t);
    q = OnCircleAt(cx, cy, rad, t + kContactPi);
  }
  const bool p_on_arc = OnArc(p, arc);
  if (p_on_arc && OnLine(p, line)) return Put(out, kDrcCrossing, p, p);
  if (!p_on_arc) {
    if (!OnArc(q, arc)) return 0;
    if (OnLine(q, line)) return Put(out, kDrcCrossing, q, q);
    const FmtXY end = drcLineEndBeyond(q.x, q.y, line);
    return Dist(end, q) < k.reach ? Put(out, kDrcContact, end, q) : 0;
  }
  // P on the arc but beyond an end of the line.
  const FmtXY end = drcLineEndBeyond(p.x, p.y, line);
  return Dist(p, end) < k.reach ? Put(out, kDrcContact, p, end) : 0;
}

namespace {

// Direction of c2 from c1, exact on the axes.
double CentreDirection(int64_t ox, int64_t oy) {
  if (oy == 0) return ox >= 0 ? 0.0 : kContactPi;
  if (ox == 0) return oy > 0 ? kContactHalfPi : kContactThreeHalfPi;
  return std::atan2(double(oy), double(ox));
}

// Concentric arcs: the radial gap is the same in every direction, so the
// points are taken in the first end direction that both arcs cover.
bool ConcentricPoints(const DRCLA& a1, const DRCLA& a2, FmtXY out[2]) {
  const FmtXY ends[4] = {{a1.x1, a1.y1}, {a1.x2, a1.y2}, {a2.x1, a2.y1}, {a2.x2, a2.y2}};
  for (const FmtXY& e : ends) {
    const double vx = double(e.x) - a1.dx, vy = double(e.y) - a1.dy;
    if (vx == 0 && vy == 0) continue;
    const FmtXY p1 = Along(a1.dx, a1.dy, vx, vy, a1.length), p2 = Along(a2.dx, a2.dy, vx, vy, a2.length);
    if (OnArc(p1, a1) && OnArc(p2, a2)) {
      out[0] = p1;
      out[1] = p2;
      return true;
    }
  }
  return false;
}

}  // namespace

int drcArcArcCrossPointCalc(const DRCLA& a1, const DRCLA& a2, FmtXY out[2], const DrcCheckResult* r) {
  const Reach k = ReachOf(a1, a2, r);
  const int64_t ox = int64_t{a2.dx} - a1.dx, oy = int64_t{a2.dy} - a1.dy;
  const double r1 = a1.length, r2 = a2.length, sum = r1 + r2, diff = std::fabs(r1 - r2);
  if (double(std::llabs(ox)) - sum >= k.reach && double(std::llabs(oy)) - sum >= k.reach) return 0;
  if (drcIsFullCircle(a1) && drcIsFullCircle(a2) && ox == 0 && oy == 0 && diff < k.reach)
    return Put(out, kDrcContact, PointOffset(a1.dx, a1.dy, a1.length, 0), PointOffset(a2.dx, a2.dy, a2.length, 0));
  const double v = std::hypot(double(ox), double(oy));
  if (v >= sum + k.reach) return 0;
  // The points where the circles face each other across the gap.
  auto facing = [&](int code) {
    if (v == 0) return 0;
    const FmtXY p1 = Along(a1.dx, a1.dy, double(ox), double(oy), r1);
    const FmtXY p2 = Along(a2.dx, a2.dy, double(-ox), double(-oy), r2);
    return Put(out, OnArc(p1, a1) && OnArc(p2, a2) ? code : 0, p1, p2);
  };
  if (v >= sum + k.allowance) return facing(kDrcContact);
  if (v > sum - k.allowance) return facing(4);
  if (v <= k.allowance + diff) {
    // One circle inside the other: the points where the inner one comes
    // nearest to the outer one.
    const bool clearly_inside = v <= diff - k.allowance;
    if (clearly_inside && !(v > diff - k.reach && v != 0)) return 0;
    if (v == 0) return ConcentricPoints(a1, a2, out) ? 4 : 0;
    const double sx = r1 <= r2 ? -double(ox) : double(ox), sy = r1 <= r2 ? -double(oy) : double(oy);
    const FmtXY p1 = Along(a1.dx, a1.dy, sx, sy, r1), p2 = Along(a2.dx, a2.dy, sx, sy, r2);
    const bool on_both = OnArc(p1, a1) && OnArc(p2, a2);
    return Put(out, on_both ? (clearly_inside ? kDrcContact : 4) : 0, p1, p2);
  }
  // The circles cross.
  const double e = CentreDirection(ox, oy);
  const double a = (r1 * r1 - r2 * r2 + v * v) / (2 * v);
  if (a > r1 || a < -r1) return 0;
  const double g = r1 > 0 ? std::acos(a / r1) : 0;
  const FmtXY p = OnCircleAt(a1.dx, a1.dy, r1, e + g), q = OnCircleAt(a1.dx, a1.dy, r1, e - g);
  if (OnArc(p, a1) && OnArc(p, a2)) return Put(out, kDrcCrossing, p, q);
  if (OnArc(q, a1) && OnArc(q, a2)) return Put(out, kDrcCrossing, q, p);
  return 0;
}
