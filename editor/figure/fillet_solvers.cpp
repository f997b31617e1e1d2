// Fillet solvers for a line with an arc and for two arcs.
//
// A fillet of radius R touches both elements, so its centre lies on a curve
// offset by R from each: a line moved R to either side, a circle of radius
// r - R or r + R. Each solver tries the four combinations in a fixed order;
// a trial counts when its offset curves cross twice, the crossing nearer the
// corner is taken as the centre, and both tangent points fall on their
// elements. Crossing counts are decided exactly in integers (so offset
// circles that only touch give one point, never two); the points themselves
// are computed in long doubles and rounded. A negative offset radius (R
// larger than the arc's) stands for the fillet circle enclosing the arc's
// circle: it crosses with its magnitude and puts the tangent point on the
// far side.
#include "editor/figure/fillet_solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/base/geometry/coordinates.h"

namespace {

using i128 = __int128;

// A double truncated toward zero, clamped to the int range.
int32_t Trunc(long double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0L) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0L) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
int32_t Round(long double v) { return dtol(static_cast<double>(v)); }

bool IsClockwise(const OffsetCurve& arc) { return arc.kind == kFigKindArcCw; }

// Trial offsets of a solver: the radius change of each element in order.
struct Trial {
  int first;  // -1 or +1 times R
  int second;
};
constexpr Trial kTrials[4] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

// The largest vertical shift of an offset line: twice the work area's extent,
// so shifted coordinates of the work area stay inside 32 bits.
constexpr int64_t kMaxShift = 300000000;

void Fill(FilletResult* out, const int32_t cx[2], const int32_t cy[2], const int32_t tx[2], const int32_t ty[2]) {
  *out = FilletResult{tx[0], ty[0], tx[1], ty[1], cx[0], cy[0]};
}

}  // namespace

OffsetCurve OffsetCurveOf(const QNFigRec& rec) {
  OffsetCurve c{};
  c.kind = static_cast<uint16_t>(rec.kind);
  c.x1 = rec.u.ends.x1, c.y1 = rec.u.ends.y1, c.x2 = rec.u.ends.x2, c.y2 = rec.u.ends.y2;
  c.c = rec.length;
  c.lineNo = static_cast<uint16_t>(rec.tableNo & 0xffff);
  if (rec.kind == kFigKindLine) {
    c.flags = kOffsetCurveLine;
    c.a = c.x2 - c.x1, c.b = c.y2 - c.y1;
  } else {
    c.flags = kOffsetCurveArc;
    c.a = rec.p.centre.x, c.b = rec.p.centre.y;
  }
  return c;
}

double OffsetLineLineCross(int32_t dx, int32_t dy, int32_t radius) {
  const double t = radius == 0 ? 0.0 : double(dy) / double(radius);
  if (dx < 0) return 2 - t;
  if (dy < 0) return t + 4;
  return t;
}

int OffsetParallelLA(const OffsetCurve& c1, const OffsetCurve& c2, int32_t x[2], int32_t y[2]) {
  const int64_t dx = int64_t(c2.a) - c1.a, dy = int64_t(c2.b) - c1.b;
  const int64_t r1 = std::llabs(c1.c), r2 = std::llabs(c2.c);
  const i128 d2 = i128(dx) * dx + i128(dy) * dy;
  if (d2 == 0) return 0;  // concentric: none, or the same circle
  const i128 outer = i128(r1 + r2) * (r1 + r2), inner = i128(r1 - r2) * (r1 - r2);
  if (d2 > outer || d2 < inner) return 0;
  const int n = d2 == outer || d2 == inner ? 1 : 2;
  const long double d = std::sqrt(static_cast<long double>(d2));
  const long double a = (static_cast<long double>(d2) + (long double)r1 * r1 - (long double)r2 * r2) / (2 * d);
  const long double h2 = (long double)r1 * r1 - a * a;
  const long double h = n == 1 || h2 <= 0 ? 0.0L : std::sqrt(h2);
  const long double ux = dx / d, uy = dy / d;
  const long double bx = c1.a + a * ux, by = c1.b + a * uy;
  // First the crossing left of the way from the first centre to the second.
  x[0] = Round(bx - h * uy), y[0] = Round(by + h * ux);
  x[1] = Round(bx + h * uy), y[1] = Round(by - h * ux);
  return n;
}

int OffsetParallelLL(const OffsetCurve& line, const OffsetCurve& circle, int32_t x[2], int32_t y[2]) {
  const int64_t ax = line.a, ay = line.b;
  const i128 len2 = i128(ax) * ax + i128(ay) * ay;
  if (len2 == 0) return 0;
  const int64_t fx = int64_t(circle.a) - line.x1, fy = int64_t(circle.b) - line.y1;
  const int64_t r = std::llabs(circle.c);
  // The centre's distance from the line, squared, times len2.
  const i128 cross = i128(fx) * ay - i128(fy) * ax;
  const i128 dist2 = cross * cross, reach2 = i128(r) * r * len2;
  if (dist2 > reach2) return 0;
  const int n = dist2 == reach2 ? 1 : 2;
  const long double len = std::sqrt(static_cast<long double>(len2));
  const long double ux = ax / len, uy = ay / len;
  const long double along = fx * ux + fy * uy;  // the foot, from the line's point
  const long double footx = line.x1 + along * ux, footy = line.y1 + along * uy;
  const long double off = static_cast<long double>(cross) / len;
  const long double h2 = (long double)r * r - off * off;
  const long double h = n == 1 || h2 <= 0 ? 0.0L : std::sqrt(h2);
  // First the crossing further along the line's direction.
  x[0] = Round(footx + h * ux), y[0] = Round(footy + h * uy);
  x[1] = Round(footx - h * ux), y[1] = Round(footy - h * uy);
  return n;
}

int PerpendicularFoot(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* fx,
                      int32_t* fy) {
  if (x1 == x2) {
    *fx = x1, *fy = py;
    return py < std::min(y1, y2) || py > std::max(y1, y2) ? 1 : 0;
  }
  if (y1 == y2) {
    *fx = px, *fy = y1;
    return px < std::min(x1, x2) || px > std::max(x1, x2) ? 1 : 0;
  }
  const double t = double(int64_t(y2) - y1) / double(int64_t(x2) - x1);
  const double fxd = (x1 * t * t + t * (double(py) - y1) + px) / (t * t + 1);
  const double fyd = (y1 + t * t * py + t * (double(px) - x1)) / (t * t + 1);
  *fx = Trunc(fxd), *fy = Trunc(fyd);
  return fxd < std::min(x1, x2) || fxd > std::max(x1, x2) ? 1 : 0;
}

int ArcPointInRange(int32_t px, int32_t py, const OffsetCurve& arc, int clockwise) {
  const int32_t r = arc.c;
  const double s0 = OffsetLineLineCross(arc.x1 - arc.a, arc.y1 - arc.b, r);
  double e = OffsetLineLineCross(arc.x2 - arc.a, arc.y2 - arc.b, r);
  double p = OffsetLineLineCross(px - arc.a, py - arc.b, r);
  if (s0 > p) p += 4;
  if (s0 >= e) e += 4;
  if (clockwise) return p < e ? 1 : 0;
  return p > e ? 1 : 0;
}

int ArcTangentPoint(int32_t cx, int32_t cy, const OffsetCurve& arc, const OffsetCurve& offset_circle, int32_t* tx,
                    int32_t* ty) {
  if (offset_circle.c == 0) return -1;  // no direction to the centre
  const long double r = arc.c, orad = offset_circle.c;
  *tx = Trunc(r * (static_cast<long double>(cx) - offset_circle.a) / orad) + arc.a;
  *ty = Trunc(r * (static_cast<long double>(cy) - offset_circle.b) / orad) + arc.b;
  return ArcPointInRange(*tx, *ty, arc, IsClockwise(arc)) ? -1 : 0;
}

int NearerCrossingFirst(int32_t x, int32_t y, int32_t cx[2], int32_t cy[2]) {
  const int64_t d0 = std::llabs(int64_t(x) - cx[0]) + std::llabs(int64_t(y) - cy[0]);
  const int64_t d1 = std::llabs(int64_t(x) - cx[1]) + std::llabs(int64_t(y) - cy[1]);
  if (d1 < d0) {
    std::swap(cx[0], cx[1]);
    std::swap(cy[0], cy[1]);
  }
  return 0;
}

int FilletCentreLineArc(const OffsetCurve& line, const OffsetCurve& arc, int32_t x, int32_t y,
                        const OffsetCurve& offset_line, const OffsetCurve& offset_circle, int32_t cx[2],
                        int32_t cy[2], int32_t tx[2], int32_t ty[2]) {
  if (OffsetParallelLL(offset_line, offset_circle, cx, cy) != 2) return -1;
  NearerCrossingFirst(x, y, cx, cy);
  if (PerpendicularFoot(cx[0], cy[0], line.x1, line.y1, line.x2, line.y2, &tx[0], &ty[0])) return -1;
  return ArcTangentPoint(cx[0], cy[0], arc, offset_circle, &tx[1], &ty[1]);
}

int FilletCentreArcArc(const OffsetCurve& arc1, const OffsetCurve& arc2, int32_t x, int32_t y,
                       const OffsetCurve& offset1, const OffsetCurve& offset2, int32_t cx[2], int32_t cy[2],
                       int32_t tx[2], int32_t ty[2]) {
  if (OffsetParallelLA(offset1, offset2, cx, cy) != 2) return -1;
  NearerCrossingFirst(x, y, cx, cy);
  if (ArcTangentPoint(cx[0], cy[0], arc1, offset1, &tx[0], &ty[0])) return -1;
  return ArcTangentPoint(cx[0], cy[0], arc2, offset2, &tx[1], &ty[1]);
}

int FilletLineArc(int32_t x, int32_t y, int32_t r, QNFigRec line_rec, QNFigRec arc_rec, FilletResult* out) {
  const OffsetCurve line = OffsetCurveOf(line_rec), arc = OffsetCurveOf(arc_rec);
  const bool vertical = line.x1 == line.x2;
  // A line moved R across moves by o vertically (R in x when it is vertical).
  // Nearly vertical, o would leave the coordinate range; the same line is
  // then reached by moving it sideways, by -length x R / dy.
  const int64_t o = vertical ? 0 : int64_t(line.c) * r / line.a;
  const bool sideways = !vertical && (o > kMaxShift || o < -kMaxShift);
  const int64_t h = vertical ? r : sideways && line.b != 0 ? -(int64_t(line.c) * r / line.b) : 0;
  for (const Trial& t : kTrials) {
    OffsetCurve off_line = line, off_circle = arc;
    if (vertical || sideways) {
      off_line.x1 = static_cast<int32_t>(off_line.x1 + t.first * h);
      off_line.x2 = static_cast<int32_t>(off_line.x2 + t.first * h);
    } else {
      off_line.y1 = static_cast<int32_t>(off_line.y1 + t.first * o);
      off_line.y2 = static_cast<int32_t>(off_line.y2 + t.first * o);
    }
    off_circle.c = arc.c + t.second * r;
    int32_t cx[2], cy[2], tx[2], ty[2];
    if (FilletCentreLineArc(line, arc, x, y, off_line, off_circle, cx, cy, tx, ty) == 0) {
      Fill(out, cx, cy, tx, ty);
      return 0;
    }
  }
  return -1;
}

int FilletArcArc(int32_t x, int32_t y, int32_t r, QNFigRec arc1_rec, QNFigRec arc2_rec, FilletResult* out) {
  const OffsetCurve arc1 = OffsetCurveOf(arc1_rec), arc2 = OffsetCurveOf(arc2_rec);
  for (const Trial& t : kTrials) {
    OffsetCurve off1 = arc1, off2 = arc2;
    off1.c = arc1.c + t.first * r;
    off2.c = arc2.c + t.second * r;
    int32_t cx[2], cy[2], tx[2], ty[2];
    if (FilletCentreArcArc(arc1, arc2, x, y, off1, off2, cx, cy, tx, ty) == 0) {
      Fill(out, cx, cy, tx, ty);
      return 0;
    }
  }
  return -1;
}
