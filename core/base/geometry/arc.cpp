// Arc centres, angles, lengths and extents.
//
// NOTES ON THE DESIGN
// (1) The pseudo-angle orders points around a circle without trigonometry: it
//     rises from 0 at +x through 1 (up), 2 (left), 3 (down) toward 4, so two
//     points compare in the same order as their directions.
// (2) Extents walk the quadrant boundaries the arc crosses; each crossing
//     pushes one side of the box out to the circle.
#include "core/base/geometry/arc.h"

#include <cmath>
#include <limits>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"

namespace {

// Chord length and the unit normals of the chord P1-P2.
struct Chord {
  // Doubles keep the half unit of an odd coordinate sum; the callers round only once the offset
  // along the normal is added.
  double mx, my;  // midpoint
  double len;
  double nx, ny;  // left normal (counterclockwise of the chord), unit
};

// P1 and P2 must differ: a zero length would make the normal 0/0. Both callers return on equal
// points before they get here.
Chord ChordOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double dx = double(x2) - x1, dy = double(y2) - y1;
  double len = std::sqrt(dx * dx + dy * dy);
  return Chord{(double(x1) + x2) / 2, (double(y1) + y2) / 2, len, -dy / len, dx / len};
}

// Offset of the centre from the chord's midpoint, or -1 when r is too small.
double CentreOffset(const Chord& ch, int32_t r) {
  double half = ch.len / 2;
  // A negative r ends here as well, since half is above 0 for distinct points.
  if (r < half) return -1;
  // An exact 0 is what Get2CenterPoint tests to report one centre instead of two.
  if (r == half) return 0;
  // A chord of 6 with r = 5 gives sqrt(25 - 9) = 4.
  return std::sqrt(double(r) * r - half * half);
}

}  // namespace

int16_t Get2PArcCenterPoint(int side, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, FmtXY* centre) {
  if (x1 == x2 && y1 == y2) return 1;
  Chord ch = ChordOf(x1, y1, x2, y2);
  double h = CentreOffset(ch, r);
  if (h < 0) return 2;
  // For P1 (0, 0), P2 (6, 0) and r = 5 the left normal is (0, 1), so side 0 gives (3, 4) and any
  // other side (3, -4).
  double sign = side ? -1 : 1;
  *centre = FmtXY{dtol(ch.mx + sign * ch.nx * h), dtol(ch.my + sign * ch.ny * h)};
  return 0;
}

int16_t Get2CenterPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r, FmtXY out[2]) {
  if (x1 == x2 && y1 == y2) return -1;
  Chord ch = ChordOf(x1, y1, x2, y2);
  double h = CentreOffset(ch, r);
  if (h < 0) return -2;
  if (h == 0) {
    out[0] = FmtXY{dtol(ch.mx), dtol(ch.my)};
    return 1;
  }
  out[0] = FmtXY{dtol(ch.mx + ch.nx * h), dtol(ch.my + ch.ny * h)};
  out[1] = FmtXY{dtol(ch.mx - ch.nx * h), dtol(ch.my - ch.ny * h)};
  return 2;
}

int16_t Get3PArcParam(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, FmtXY* centre,
                      int32_t* radius) {
  double a1, b1, c1, a2, b2, c2;
  // The chord midpoints are rounded before the lines are built: 0 and 5 give 3, not 2.5. The
  // centre can therefore be slightly off the exact one, and the radius is measured from the
  // rounded centre to P1.
  int32_t m13x = dtol((double(x1) + x3) / 2), m13y = dtol((double(y1) + y3) / 2);
  int32_t m23x = dtol((double(x2) + x3) / 2), m23y = dtol((double(y2) + y3) / 2);
  if (!ChokkouSen(m13x, m13y, x1, y1, x3, y3, &a1, &b1, &c1) || !ChokkouSen(m23x, m23y, x2, y2, x3, y3, &a2, &b2, &c2))
    return -1;
  int parallel;
  FmtXY c = KoutenEx(a1, b1, c1, a2, b2, c2, &parallel);
  if (parallel) return -1;
  *centre = c;
  *radius = Distance_Pnt_to_Pnt(c.x, c.y, x1, y1);
  return 0;
}

FmtXY Get_Circum_Center(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r) {
  double h = std::atan2(double(y1) - cy, double(x1) - cx);
  double k = std::atan2(double(y2) - cy, double(x2) - cx);
  // atan2 jumps from π to -π at the left. Raising the end by a turn keeps the half-sum on the
  // counterclockwise side: from 90° to -90° the end becomes 270° and the middle 180°.
  if (h > k) k += kGeoTwoPi;
  double m = (h + k) / 2;
  return PointOffset(cx, cy, TruncToInt(r * std::cos(m)), TruncToInt(r * std::sin(m)));
}

// Uses the sine dy / r, mirrored in the left half so that the value keeps rising. With r = 10, (6,
// 8) gives 0.8, (-6, 8) 1.2, (-6, -8) 2.8 and (6, -8) 3.2.
double ArcAngleCalc(double dx, double dy, double r) {
  double q = r == 0 ? 0 : dy / r;
  if (dx < 0) return 2 - q;
  return dy >= 0 ? q : q + 4;
}

double drcArcAngleCal(int32_t dx, int32_t dy, int32_t r) { return ArcAngleCalc(dx, dy, r); }

int OnArcPointCheck(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                    int32_t r) {
  double ps = ArcAngleCalc(double(sx) - cx, double(sy) - cy, r);
  double pe = ArcAngleCalc(double(ex) - cx, double(ey) - cy, r);
  double pp = ArcAngleCalc(double(px) - cx, double(py) - cy, r);
  // Point and end are both unwrapped to lie after the start. From 3 to 1 the end becomes 5; a
  // point at 0 becomes 4 and is inside, one at 2 becomes 6 and is outside.
  if (ps > pp) pp += 4;
  // The >= matters: equal ends get a whole turn, which makes the full circle.
  if (ps >= pe) pe += 4;
  return pp > pe ? 1 : 0;
}

int16_t CirclePointCheck(int32_t cx, int32_t cy, int32_t r, int32_t px, int32_t py) {
  int32_t d = Distance_Pnt_to_Pnt(cx, cy, px, py);
  return d == r ? 0 : d < r ? 1 : -1;
}

double GetArcAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int flag) {
  if (x1 == x2 && y1 == y2) return kGeoTwoPi;
  double s = GetAngleRad(cx, cy, x1, y1), e = GetAngleRad(cx, cy, x2, y2);
  if (flag == 0) {
    if (e < s) e += kGeoTwoPi;
    return e - s;
  }
  // Clockwise the end must lie below the start, so it is lowered by a turn and the difference
  // stays non-negative.
  if (e > s) e -= kGeoTwoPi;
  return s - e;
}

double GetArcDistance(double r, double start, double end) {
  // From 350 to 10 the end becomes 370 and the sweep 20. Only one turn is added, so the angles
  // must be less than a turn apart.
  if (start > end) end += 360;
  double sweep = end - start;
  if (sweep == 0) return kGeoTwoPi * r;
  return kGeoTwoPi * r * sweep / 360;
}

int32_t GetArcDistance2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int flag, int32_t cx, int32_t cy,
                        int32_t r) {
  double a1 = AngleDirection(cx, cy, x1, y1), a2 = AngleDirection(cx, cy, x2, y2);
  // Swapping the angles measures the other part of the circle: for 0° and 90°, flag 0 sweeps 90°
  // and flag 1 sweeps 270°.
  return dtol(flag == 0 ? GetArcDistance(r, a1, a2) : GetArcDistance(r, a2, a1));
}

int32_t Get_RemainingSideDist(int32_t a, int32_t b, double d) {
  // Squared in doubles, as the square of a 32-bit length can overflow an int32_t.
  double sq = double(a) * a - double(b) * b;
  return dtol(std::sqrt(sq > 0 ? sq : 0) + d);
}

int32_t Get_SlantLineDist(int32_t a, int32_t b, double d) { return dtol(std::sqrt(double(a) * a + double(b) * b) + d); }

namespace {

int QuadrantOf(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  if (y >= cy) return x >= cx ? 0 : 1;
  return x < cx ? 2 : 3;
}

}  // namespace

int Arc_Direction(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int* start_quadrant,
                  int* end_quadrant) {
  int qs = QuadrantOf(x1, y1, cx, cy), qe = QuadrantOf(x2, y2, cx, cy);
  *start_quadrant = qs;
  *end_quadrant = qe;
  // % keeps the sign of a negative difference, hence the + 4: from quadrant 3 to 1, -2 becomes 2.
  if (qs != qe) return ((qe - qs) % 4 + 4) % 4;
  // Counterclockwise, x falls in the upper quadrants and rises in the lower ones. An end that is
  // not further along than the start, equal points included, was reached by going all the way
  // round.
  bool full_turn = qs <= 1 ? x2 >= x1 : x1 >= x2;
  return full_turn ? 4 : 0;
}

void Arc_MinMaxPointGet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                        FmtXY* min, FmtXY* max) {
  Lin_MinMaxPointGet(x1, y1, x2, y2, min, max);
  int q, qe;
  int n = Arc_Direction(x1, y1, x2, y2, cx, cy, &q, &qe);
  // A radius read from a file may be the one value without a negation.
  const int32_t neg_r = r == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -r;
  // Leaving quadrant q crosses one axis, where the circle reaches its extreme: the top after 0,
  // the left after 1, the bottom after 2, the right after 3. With n = 0 the box of the two ends
  // stands.
  for (int i = 0; i < n; ++i) {
    switch (q) {
      case 0: max->y = PointOffset(cx, cy, 0, r).y; break;
      case 1: min->x = PointOffset(cx, cy, neg_r, 0).x; break;
      case 2: min->y = PointOffset(cx, cy, 0, neg_r).y; break;
      default: max->x = PointOffset(cx, cy, r, 0).x; break;
    }
    q = (q + 1) % 4;
  }
}

void Arc_MinMaxPointGetWidth(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                             int flag, int32_t w, FmtXY* min, FmtXY* max) {
  // A clockwise arc covers the same points as the counterclockwise one with its ends swapped.
  if (flag)
    Arc_MinMaxPointGet(x2, y2, x1, y1, cx, cy, r, min, max);
  else
    Arc_MinMaxPointGet(x1, y1, x2, y2, cx, cy, r, min, max);
  *min = PointOffset(min->x, min->y, -(w / 2), -(w / 2));
  *max = PointOffset(max->x, max->y, w / 2, w / 2);
}
