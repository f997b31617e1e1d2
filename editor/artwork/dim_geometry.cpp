/*
 * Turns given points into line segments, a value text and a text origin, calculating in doubles
 * and rounding coordinates only as they are stored. A distance is measured along the chosen axis,
 * then moved sideways to the text point; the arrowheads, text and dimension line build on that
 * moved pair of ends. An angle is swept counterclockwise from start to end, with its radius taken
 * from the text point. No state is kept between calls.
 */
#include "editor/artwork/dim_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/geometry/geometry_types.h"

namespace {

struct V {
  double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double k) { return {a.x * k, a.y * k}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double Len(V a) { return std::hypot(a.x, a.y); }
V Unit(V a) {
  const double l = Len(a);
  // A zero vector stays zero instead of dividing by zero, so coinciding points reach the
  // zero-distance test.
  return l > 0 ? a * (1 / l) : V{0, 0};
}
V Of(FmtXY p) { return {double(p.x), double(p.y)}; }
FmtXY Round(V p) { return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))}; }
constexpr double kRad = kGeoPi / 180;
V Rotate(V p, V about, double deg) {
  const double c = std::cos(deg * kRad), s = std::sin(deg * kRad);
  const V d = p - about;
  return about + V{d.x * c - d.y * s, d.x * s + d.y * c};
}
V Dir(double deg) { return {std::cos(deg * kRad), std::sin(deg * kRad)}; }
// Direction in degrees, 0 to below 360.
double Angle(V d) {
  double a = std::atan2(d.y, d.x) / kRad;
  return a < 0 ? a + 360 : a;
}
// The side a perpendicular offset takes: the same for a direction and its
// reverse, so both ends and the text agree.
double SideTurn(V d) {
  const double a = Angle(d);
  // Directions 45 and 225 turn by 90 and 270, and both offsets then point to 135.
  return a <= 90 || a > 270 ? 90 : 270;
}
DimSeg Seg(V a, V b) { return {Round(a), Round(b)}; }

}  // namespace

std::string DimValueText(double mm, int digits) {
  // Five decimals are printed, so at most four may be kept for a following digit to exist.
  digits = std::clamp(digits, 1, 4);
  auto cut = [&](double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.5lf", v);
    std::string s = buf;
    const size_t dot = s.find('.');
    const char next = s[dot + digits + 1];
    return std::pair{s.substr(0, dot + digits + 1), next};
  };
  auto [text, next] = cut(mm);
  // 12.345 with two digits cuts to 12.34 with next digit 5; 12.355 is then cut to 12.35.
  if (next >= '5') text = cut(mm + std::pow(10.0, -digits)).first;
  return text;
}

bool DimBuildDistanceGeom(const DimDistanceIn& in, const std::function<double(const std::string&)>& width,
                          DimDistanceOut* out) {
  V a = Of(in.p1), b = Of(in.p2);
  double wa = in.w1, wb = in.w2;
  const double h = in.h;
  if (in.mode == kDimLineWidth) {
    const V first = a;
    // q lies half the width beyond the first point, and the two turns bring it onto the line's
    // edges. For (0,0), (100,0) and width 20, q is (-10,0) and the edges are (0,-10) and (0,10).
    const V q = first + Unit(first - b) * (wa / 2);
    a = Rotate(q, first, 90);
    b = Rotate(q, first, 270);
  } else {
    // Left to right, then by rising y, so the order of picking does not matter. The widths must
    // swap along with their points.
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b), std::swap(wa, wb);
    if (in.mode == kDimLineEnds) {
      // Each point moves outwards by half its line width: ends 1000 apart with widths 100 and 60
      // measure 1080. Vertical needs a sign because b, ordered by x, may have the smaller y.
      V along = in.orient == kDimHorizontal ? V{1, 0}
                : in.orient == kDimVertical  ? V{0, b.y >= a.y ? 1.0 : -1.0}
                                             : Unit(b - a);
      a = a - along * (wa / 2);
      b = b + along * (wb / 2);
    }
  }
  const V m1 = a;
  // From (0,0) to (300,400) this measures 300 horizontal, 400 vertical or 500 aligned.
  const V m2 = in.orient == kDimHorizontal ? V{b.x, a.y} : in.orient == kDimVertical ? V{a.x, b.y} : b;
  const double d = Len(m2 - m1);
  if (d == 0) return false;
  out->value = DimValueText(d / kUnitsPerMm, in.digits);

  const V u = Unit(m2 - m1), n = {-u.y, u.x};
  const V t = Of(in.text);
  // The products differ in sign between the ends; a text exactly level with an end counts as
  // inside.
  out->inside = Dot(t - m1, u) * Dot(t - m2, u) <= 0;
  const double k = Dot(t - m1, n);
  const V e = m1 + n * k, hh = m2 + n * k;

  const double turn = SideTurn(u);
  auto extension = [&](V from, V foot, V m, V towards, double rot) {
    // With the foot on the point itself there is no direction to extend, so a stub of h/2 is drawn
    // across the dimension line. The second call passes 360 - turn because its direction is
    // reversed, which keeps both stubs on one side.
    if (Len(foot - from) == 0) return Seg(m, Rotate(m + Unit(towards - m) * (h / 2), m, rot));
    return Seg(from, from + Unit(foot - from) * (Len(foot - from) + h / 2));
  };
  out->lines[1] = extension(a, e, m1, m2, turn);
  out->lines[2] = extension(b, hh, m2, m1, 360 - turn);

  // Strokes lie 15 degrees either side of the line, pointing inwards, or turned by 180 when the
  // text is outside.
  const double r1 = out->inside ? 15 : 195, r2 = out->inside ? 345 : 165;
  const V tipE = e + u * h, tipH = hh - u * h;
  out->lines[3] = Seg(e, Rotate(tipE, e, r1));
  out->lines[4] = Seg(e, Rotate(tipE, e, r2));
  out->lines[5] = Seg(hh, Rotate(tipH, hh, r1));
  out->lines[6] = Seg(hh, Rotate(tipH, hh, r2));

  V origin = t;
  if (in.centred && in.mode != kDimLineWidth) {
    // Half the space left over: 1000 long with a text 400 wide starts 300 in. A wider text gives a
    // negative start.
    const double s = (d - (width ? width(out->value) : 0)) / 2;
    origin = in.orient == kDimVertical     ? V{hh.x, std::min(e.y, hh.y) + s}
             : in.orient == kDimHorizontal ? V{std::min(e.x, hh.x) + s, hh.y}
                                           : e + u * s;
  }
  origin = Rotate(origin + u * (h / 5), origin, turn);
  out->origin = Round(origin);

  if (in.orient == kDimHorizontal) {
    out->angle = 0;
  } else if (in.orient == kDimVertical) {
    out->angle = 90000;
  } else {
    const double dir = Angle(hh - e);
    int32_t deg = static_cast<int32_t>(std::lround(dir * 1000));
    // Keeps the text from standing upside down: 135 degrees becomes 315, and 200 becomes 20.
    if (dir > 90 && dir <= 270) deg = deg + 180000 >= 360000 ? deg - 180000 : deg + 180000;
    out->angle = deg % 360000;
  }

  V lineE = e, lineH = hh;
  if (!out->inside) {
    // Room for the text beyond both ends: five characters add 6.5 text heights to each.
    const double grow = (static_cast<double>(out->value.size()) + 1.5) * h;
    lineE = e - u * grow;
    lineH = hh + u * grow;
  }
  out->lines[0] = Seg(lineE, lineH);
  return true;
}

void DimBuildAngleGeom(FmtXY cp, FmtXY s, FmtXY e, FmtXY at, double h, int digits, DimAngleOut* out) {
  const V c = Of(cp);
  const double a1 = Angle(Of(s) - c);
  // Raised by full turns until not below the start: 350 to 10 becomes 370, a sweep of 20. Equal
  // directions give 0.
  double a2 = Angle(Of(e) - c);
  while (a2 < a1) a2 += 360;
  const double sweep = a2 - a1;
  const double r = Len(Of(at) - c);
  double mid = a1 + sweep / 2;
  if (mid > 360) mid -= 360;

  out->lines[0] = Seg(c, c + Dir(a1) * (r + h / 2));
  out->lines[1] = Seg(c, c + Dir(a2) * (r + h / 2));
  const V as = c + Dir(a1) * r, ae = c + Dir(a2) * r;
  // The strokes leave the arc's ends at 75 and 105 degrees to the radius here, and at 255 and 285
  // below: 15 either side of the tangent, each head opening into the sweep.
  const V p1 = Rotate(c + Dir(a1) * (r + h), as, 75), p2 = Rotate(p1, as, 30);
  const V q1 = Rotate(c + Dir(a2) * (r + h), ae, 255), q2 = Rotate(q1, ae, 30);
  out->lines[2] = Seg(as, p1);
  out->lines[3] = Seg(as, p2);
  out->lines[4] = Seg(ae, q1);
  out->lines[5] = Seg(ae, q2);
  out->arcStart = Round(as);
  out->arcEnd = Round(ae);
  out->centre = cp;
  out->radius = static_cast<int32_t>(std::lround(r));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*lf", std::clamp(digits, 1, 4), sweep);
  out->value = buf;
  out->origin = Round(c + Dir(mid) * r);
}
