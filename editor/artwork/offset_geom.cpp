// Crossings, side tests and boxes of the line offset. Crossings are worked
// out in doubles and rounded half away from zero; differences of
// coordinates are taken in 64 bits so that no pair of points can wrap.
//
// NOTES ON THE DESIGN
// (1) Directions in degrees use the factor 57.29577951, a hair below 180/pi:
//     a vertical vector then reads 89.99999999 or 269.99999998 degrees, which
//     puts a normalised vertical line on the same side of the half-plane
//     tests as the slanted lines it stands between (OffsetSideFlip).
// (2) acos arguments are clamped to [-1, 1]: rounding can push a ratio that
//     is 1 in exact arithmetic just past it.
#include "editor/artwork/offset_geom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/geometry/coordinates.h"

namespace {

constexpr double kTwoPi = 6.283185307179588;
constexpr double kDeg = 57.29577951;

// Takes atan2's -pi .. pi to 0 .. 2 pi, so that plain < and > can order directions
// counter-clockwise from the x axis. A zero vector reads as 0.
double Dir(double dx, double dy) {
  double a = std::atan2(dy, dx);
  if (a < 0) a += kTwoPi;
  return a;
}
double DirDeg(double dx, double dy) { return Dir(dx, dy) * kDeg; }

double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

// Stores crossing i rounded and returns i + 1, so a caller's last Put also gives its count of
// crossings.
int Put(double x, double y, int32_t* xs, int32_t* ys, int i) {
  xs[i] = dtol(x), ys[i] = dtol(y);
  return i + 1;
}

double Dist2(double ax, double ay, double bx, double by) { return (bx - ax) * (bx - ax) + (by - ay) * (by - ay); }

// Crossings of the infinite line through (x1, y1) with direction (dx, dy)
// and length L with the circle (cx, cy, R).
int CrossLAReal(double x1, double y1, double dx, double dy, double L, double x2, double y2, double cx, double cy,
                double R, int32_t xs[2], int32_t ys[2]) {
  // A line of no length also has dx 0 and is taken as the vertical through its point.
  if (dx == 0) {
    const double d = std::fabs(x1 - cx);
    if (d > R) return 0;
    if (d == R) return Put(x1, cy, xs, ys, 0);
    const double s = std::sqrt(R * R - d * d);
    Put(x1, cy + s, xs, ys, 0);
    return Put(x1, cy - s, xs, ys, 1);
  }
  if (dy == 0) {
    const double d = std::fabs(y1 - cy);
    if (d > R) return 0;
    if (d == R) return Put(cx, y1, xs, ys, 0);
    const double s = std::sqrt(R * R - d * d);
    Put(cx + s, y1, xs, ys, 0);
    return Put(cx - s, y1, xs, ys, 1);
  }
  // (fx, fy) is the foot of the perpendicular from the centre. Example: the line (0,0)-(10,10) and
  // centre (10,0) have m = 1 and foot (5,5). With R = 10 the foot lies at 135 degrees and the half
  // angle is 45, giving (0,0) at 180 and (10,10) at 90.
  double fx = cx, fy = cy;
  const bool throughCentre = (x1 == cx && y1 == cy) || (x2 == cx && y2 == cy);
  if (!throughCentre) {
    const double m = dy / dx;
    fx = ((cy - y1) * m + m * m * x1 + cx) / (m * m + 1);
    fy = ((cx - x1) * m + m * m * cy + y1) / (m * m + 1);
  }
  const double f = std::sqrt(Dist2(cx, cy, fx, fy));
  if (f > R) return 0;
  // Below this distance the direction from centre to foot is mostly rounding noise, so the
  // crossings are laid off along the line's own direction instead.
  if (f >= 0.001) {
    if (f == R) return Put(fx, fy, xs, ys, 0);
    const double t = std::atan2(fy - cy, fx - cx), p = SafeAcos(f / R);
    Put(cx + R * std::cos(t + p), cy + R * std::sin(t + p), xs, ys, 0);
    return Put(cx + R * std::cos(t - p), cy + R * std::sin(t - p), xs, ys, 1);
  }
  if (L == 0) return 0;
  Put(cx + dx * R / L, cy + dy * R / L, xs, ys, 0);
  return Put(cx - dx * R / L, cy - dy * R / L, xs, ys, 1);
}

}  // namespace

// For lines: in an arc record dx, dy hold the centre and length the radius, which this would
// overwrite.
void OffsetRecCalc(PcbLineRec* r) {
  const int64_t dx = int64_t{r->x2} - r->x1, dy = int64_t{r->y2} - r->y1;
  r->dx = static_cast<int32_t>(dx);
  r->dy = static_cast<int32_t>(dy);
  r->length = dtol(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
}

// The length is left alone, as exchanging the ends does not change it.
void OffsetRecSwap(PcbLineRec* r) {
  std::swap(r->x1, r->x2);
  std::swap(r->y1, r->y2);
  r->dx = static_cast<int32_t>(int64_t{r->x2} - r->x1);
  r->dy = static_cast<int32_t>(int64_t{r->y2} - r->y1);
}

// Puts a line into left to right order, a vertical one upwards: (10,0)-(0,5) becomes (0,5)-(10,0).
// An arc is left as it is, since exchanged ends would describe the rest of its circle. The swapped
// flag is cleared first, so it tells of the latest call alone.
int OffsetRecOrder(PcbLineRec* r) {
  if (OffsetIsArc(*r)) return 0;
  r->flagWord = static_cast<int16_t>(r->flagWord & ~kOfsSwapped);
  if (r->x2 < r->x1 || (r->x1 == r->x2 && r->y2 < r->y1)) {
    OffsetRecSwap(r);
    r->flagWord = static_cast<int16_t>(r->flagWord | kOfsSwapped);
    return 1;
  }
  return 0;
}

// Crosses the endless lines, not the segments, with slopes from the stored dx, dy; these must
// match the ends (OffsetRecCalc). Parallel or coincident lines return 0 and leave *x, *y unset.
// Example: slope 1 through (0,0) and slope -1 through (10,0) give 10 / 2 = 5 for both coordinates.
int OffsetCrossLL(const PcbLineRec& a, const PcbLineRec& b, int32_t* x, int32_t* y) {
  const double ax = a.x1, ay = a.y1, bx = b.x1, by = b.y1;
  const bool av = a.dx == 0, bv = b.dx == 0;
  const double ma = av ? 0 : double(a.dy) / a.dx, mb = bv ? 0 : double(b.dy) / b.dx;
  if ((av && bv) || (!av && !bv && ma == mb)) return 0;
  double rx, ry;
  if (av) {
    rx = ax, ry = (ax - bx) * mb + by;
  } else if (bv) {
    rx = bx, ry = (bx - ax) * ma + ay;
  } else {
    rx = (ma * ax - ay - mb * bx + by) / (ma - mb);
    ry = (ma * by + ma * mb * ax - mb * ay - ma * mb * bx) / (ma - mb);
  }
  *x = dtol(rx), *y = dtol(ry);
  return 1;
}

// Works on the endless line and the whole circle; whether a crossing lies on the elements
// themselves is left to OffsetPointOnLine and OffsetPointOnArc.
int OffsetCrossLineArc(const PcbLineRec& line, const PcbLineRec& arc, int32_t xs[2], int32_t ys[2]) {
  const double dx = double(line.x2) - line.x1, dy = double(line.y2) - line.y1;
  return CrossLAReal(line.x1, line.y1, dx, dy, std::hypot(dx, dy), line.x2, line.y2, arc.dx, arc.dy, arc.length, xs,
                     ys);
}

int OffsetCrossArcArc(const PcbLineRec& a, const PcbLineRec& b, int32_t xs[2], int32_t ys[2]) {
  const double ax = a.dx, ay = a.dy, r1 = a.length, r2 = b.length;
  // 3 means the same circle and sets no points, so a caller must not use the result as a count
  // unchecked.
  if (a.dx == b.dx && a.dy == b.dy) return a.length == b.length ? 3 : 0;
  const double d = std::sqrt(Dist2(ax, ay, b.dx, b.dy)), t = std::atan2(b.dy - ay, b.dx - ax);
  if (d > r1 + r2) return 0;
  if (d == r1 + r2) return Put(ax + r1 * std::cos(t), ay + r1 * std::sin(t), xs, ys, 0);
  // One circle inside the other without touching. Touching from inside goes on and yields the same
  // point twice, with 2 returned.
  if (d + r1 < r2 || d + r2 < r1 || r1 == 0) return 0;
  // Angle at a's centre between the line of centres and a crossing, by the cosine rule. Radii 5
  // with centres (0,0) and (8,0) give a cosine of 4/5 and the crossings (4,3) and (4,-3).
  const double p = SafeAcos(((d * d + r1 * r1 - r2 * r2) / (2 * d)) / r1);
  Put(ax + r1 * std::cos(t + p), ay + r1 * std::sin(t + p), xs, ys, 0);
  return Put(ax + r1 * std::cos(t - p), ay + r1 * std::sin(t - p), xs, ys, 1);
}

double OffsetPseudoAngle(double dx, double dy, double r) {
  const double t = r == 0 ? 0 : dy / r;
  if (dx < 0) return 2 - t;
  return dy >= 0 ? t : t + 4;
}

// 0 means strictly between the ends; an end itself counts as outside, so elements that merely
// touch at an end do not count as crossing there. Just the extents are compared: the point is
// expected to lie on the endless line already.
int OffsetPointOnLine(int32_t x, int32_t y, const PcbLineRec& line) {
  if (x == line.x1 && y == line.y1) return 1;
  if (x == line.x2 && y == line.y2) return 2;
  const int32_t lox = std::min(line.x1, line.x2), hix = std::max(line.x1, line.x2);
  const int32_t loy = std::min(line.y1, line.y2), hiy = std::max(line.y1, line.y2);
  const bool vertical = line.x1 == line.x2, horizontal = line.y1 == line.y2;
  // The extent in x of a vertical line is a single value, which a rounded crossing could miss by
  // one; y alone decides then. The same holds for y below.
  if (!vertical) {
    if (x < lox) return 1;
    if (x > hix) return 2;
  }
  if (!horizontal) {
    if (y < loy) return 1;
    if (y > hiy) return 2;
  }
  return 0;
}

// 0 means within the counter-clockwise sweep from start to end, ends included; equal ends are a
// full circle. The point is expected to be at about the radius.
int OffsetPointOnArc(int32_t x, int32_t y, const PcbLineRec& arc) {
  if (arc.x1 == arc.x2 && arc.y1 == arc.y2) return 0;
  const double cx = arc.dx, cy = arc.dy, r = arc.length;
  const double s = OffsetPseudoAngle(arc.x1 - cx, arc.y1 - cy, r);
  double e = OffsetPseudoAngle(arc.x2 - cx, arc.y2 - cy, r);
  double p = OffsetPseudoAngle(x - cx, y - cy, r);
  // Point and end are lifted past the start by a whole turn of 4. From (0,-10) to (0,10) about the
  // origin, s = 3 and e = 1 + 4 = 5: (10,0) becomes 4 and is on the arc, (-10,0) becomes 6 and is
  // not.
  if (p < s) p += 4;
  if (e <= s) e += 4;
  return p > e ? 1 : 0;
}

// Needs both crossings filled in; a tie goes to the first.
int OffsetSecondNearer(int32_t x, int32_t y, const int32_t xs[2], const int32_t ys[2]) {
  return Dist2(x, y, xs[1], ys[1]) < Dist2(x, y, xs[0], ys[0]) ? 1 : 0;
}

bool OffsetEndsMeet(const PcbLineRec& a, int endA, const PcbLineRec& b, int endB) {
  const int32_t ax = endA ? a.x2 : a.x1, ay = endA ? a.y2 : a.y1;
  const int32_t bx = endB ? b.x2 : b.x1, by = endB ? b.y2 : b.y1;
  return ax == bx && ay == by;
}

// 1 when side 0 of a and side 0 of b lie on opposite sides of the path through their joint, so
// OffsetMake must change its side flag. Side 0 is a line's left but an arc's outside, which is the
// right of its counter-clockwise run; hence like ends flip two arcs, unlike ends a line and an
// arc.
int OffsetSideFlip(const PcbLineRec& a, const PcbLineRec& b) {
  const bool arcA = OffsetIsArc(a), arcB = OffsetIsArc(b);
  if (arcA && arcB) return OffsetEndsMeet(a, 0, b, 0) || OffsetEndsMeet(a, 1, b, 1) ? 1 : 0;
  if (arcA || arcB) return OffsetEndsMeet(a, 0, b, 1) || OffsetEndsMeet(a, 1, b, 0) ? 1 : 0;
  // The shared point, and from it the vector to each line's other end.
  int sa = -1, sb = -1;
  for (int i = 0; i < 2 && sa < 0; ++i)
    for (int j = 0; j < 2 && sa < 0; ++j)
      if (OffsetEndsMeet(a, i, b, j)) sa = i, sb = j;
  if (sa < 0) return 0;
  const double px = sa ? a.x2 : a.x1, py = sa ? a.y2 : a.y1;
  const double va = DirDeg((sa ? a.x1 : a.x2) - px, (sa ? a.y1 : a.y2) - py);
  const double vb = DirDeg((sb ? b.x1 : b.x2) - px, (sb ? b.y1 : b.y2) - py);
  // Two lines flip when both leave the joint towards the same half-plane. (0,0)-(10,0) and
  // (0,0)-(10,10) read 0 and 45 degrees and flip; (-10,0)-(0,0) with the latter reads 180 and 45
  // and does not. This relies on lines kept in OffsetRecOrder's order.
  auto right = [](double v) { return v < 90 || v >= 270; };
  auto left = [](double v) { return v >= 90 && v <= 270; };
  if (right(va)) return right(vb) ? 1 : 0;
  return left(vb) ? 1 : 0;
}

// Gives the side in OffsetMake's sense: 0 left of a line or outside an arc, 1 right or inside.
int OffsetSideOfPoint(const PcbLineRec& e, int32_t x, int32_t y) {
  if (OffsetIsArc(e)) {
    const double cx = e.dx, cy = e.dy;
    const double d2 = Dist2(cx, cy, x, y), r2 = double(e.length) * e.length;
    if (d2 < r2) return 1;
    PcbLineRec seg{};
    seg.x1 = e.dx, seg.y1 = e.dy, seg.x2 = x, seg.y2 = y;
    OffsetRecCalc(&seg);
    int32_t xs[2], ys[2];
    const int n = OffsetCrossLineArc(seg, e, xs, ys);
    if (n == 0) return -1;
    // A point beyond the circle is outside only if the arc stands between it and the centre. For
    // the quarter (10,0) to (0,10) about the origin, (20,20) sees the crossing (7,7) and gives 0;
    // (-20,-20) faces the open part and gives 1.
    for (int i = 0; i < n; ++i)
      if (OffsetPointOnArc(xs[i], ys[i], e) == 0 && OffsetPointOnLine(xs[i], ys[i], seg) == 0) return 0;
    return 1;
  }
  // Integer halves: the middle as the stored form has it.
  const int64_t mx = (int64_t{e.x1} - e.x2) / 2 + e.x2, my = (int64_t{e.y1} - e.y2) / 2 + e.y2;
  const double a1 = DirDeg(double(e.x1 - mx), double(e.y1 - my));
  const double a2 = DirDeg(double(e.x2 - mx), double(e.y2 - my));
  const double a3 = DirDeg(double(x - mx), double(y - my));
  // Left is the turn counter-clockwise from the end's direction a2 to the start's a1; the two
  // cases differ in whether it passes 0 degrees. For (0,0)-(10,0), a1 = 180 and a2 = 0: (5,5)
  // reads 90 and gives 0, (5,-5) reads 270 and gives 1.
  if (a2 <= a1) return a3 > a1 || a3 < a2 ? 1 : 0;
  return a3 < a1 || a3 > a2 ? 0 : 1;
}

void OffsetArcBox(const PcbLineRec& arc, int32_t* minx, int32_t* miny, int32_t* maxx, int32_t* maxy) {
  const int32_t cx = arc.dx, cy = arc.dy, r = arc.length;
  *minx = std::min(arc.x1, arc.x2), *maxx = std::max(arc.x1, arc.x2);
  *miny = std::min(arc.y1, arc.y2), *maxy = std::max(arc.y1, arc.y2);
  auto quad = [&](int32_t x, int32_t y) {
    if (x >= cx) return y >= cy ? 0 : 3;
    return y >= cy ? 1 : 2;
  };
  const int qs = quad(arc.x1, arc.y1), qe = quad(arc.x2, arc.y2);
  // Number of quadrant borders passed counter-clockwise; each one adds an extreme point of the
  // circle to the box of the two ends.
  int n = ((qe - qs) % 4 + 4) % 4;
  if (n == 0) {
    // Ends in one quadrant mean a short arc or nearly a whole turn. Above the centre a
    // counter-clockwise run moves left, so an end not left of the start has gone round: (8,6) to
    // (6,8) passes no border, (6,8) to (8,6) all four. Below the centre it is the reverse.
    const bool full = (qs <= 1) ? arc.x2 >= arc.x1 : arc.x1 >= arc.x2;
    if (full) n = 4;
  }
  auto sat = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  for (int i = 0, q = qs; i < n; ++i, q = (q + 1) % 4) {
    switch (q) {
      case 0: *maxy = sat(int64_t{cy} + r); break;
      case 1: *minx = sat(int64_t{cx} - r); break;
      case 2: *miny = sat(int64_t{cy} - r); break;
      default: *maxx = sat(int64_t{cx} + r); break;
    }
  }
}

// Widens the box passed in, so the caller must set it beforehand; with no records, or all of them
// masked out, it stays as it was.
void OffsetRecBox(uint16_t modeMask, uint16_t flagMask, int32_t count, const PcbLineRec* recs, int32_t* minx,
                  int32_t* miny, int32_t* maxx, int32_t* maxy) {
  for (int32_t i = 0; i < count; ++i) {
    const PcbLineRec& r = recs[i];
    if ((r.mode & modeMask) || (uint16_t(r.flagWord) & flagMask)) continue;
    int32_t a, b, c, d;
    if (OffsetIsArc(r)) {
      OffsetArcBox(r, &a, &b, &c, &d);
    } else {
      a = std::min(r.x1, r.x2), b = std::min(r.y1, r.y2), c = std::max(r.x1, r.x2), d = std::max(r.y1, r.y2);
    }
    *minx = std::min(*minx, a), *miny = std::min(*miny, b), *maxx = std::max(*maxx, c), *maxy = std::max(*maxy, d);
  }
}
