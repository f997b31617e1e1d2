// Seeded arcs, points and lines for comparing the arc kernels with their
// angle-based reference: generic shapes at every scale up to the store's
// limits, and shapes built to sit on the decisions' limits (ends on the axes
// and the seam at angle 0, equal ends, points on an end's direction or 5 units
// from an end, near-tangent lines and circles).
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"

namespace arc_cases {

// The store's coordinate limit.
inline constexpr int32_t kLimit = 150000000;

struct Arc {
  int32_t sx, sy, ex, ey, cx, cy, r;
};

inline std::ostream& operator<<(std::ostream& os, const Arc& a) {
  return os << "arc (" << a.sx << ", " << a.sy << ") -> (" << a.ex << ", " << a.ey << ") about (" << a.cx << ", "
            << a.cy << ") r " << a.r;
}

inline bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

class Gen {
 public:
  explicit Gen(uint64_t seed) : rng_(seed) {}

  int64_t Int(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool OneIn(int n) { return Int(0, n - 1) == 0; }

  // Radii from a unit to twice the store's limit, every scale alike.
  int32_t Radius() { return int32_t(std::exp(Real(0, std::log(2.0 * kLimit)))); }
  // A centre that leaves room for the radius within the store's limits when
  // it can.
  int32_t Coordinate(int32_t r) {
    if (OneIn(8)) return int32_t(Int(-20, 20));
    const int64_t room = std::max<int64_t>(int64_t{kLimit} - r, 1000);
    return int32_t(Int(-room, room));
  }

  // A direction: any, or one of the eight axis and diagonal directions, or
  // within a hair of one.
  double Angle() {
    switch (Int(0, 3)) {
      case 0: return Int(0, 7) * (kGeoPi / 4);
      case 1: return Int(0, 7) * (kGeoPi / 4) + Real(-1e-9, 1e-9);
      default: return Real(-7, 7);
    }
  }

  // The point of the circle in the direction, rounded as stored points are.
  FmtXY OnCircle(int32_t cx, int32_t cy, int32_t r, double angle) {
    return FmtXY{dtol(cx + r * std::cos(angle)), dtol(cy + r * std::sin(angle))};
  }

  Arc RandomArc() {
    Arc a{};
    a.r = Radius();
    a.cx = Coordinate(a.r);
    a.cy = Coordinate(a.r);
    const double s = Angle();
    FmtXY ps = OnCircle(a.cx, a.cy, a.r, s), pe{};
    switch (Int(0, 7)) {
      case 0: pe = ps; break;                                                 // full circle
      case 1: pe = OnCircle(a.cx, a.cy, a.r, s + Real(-1e-6, 1e-6)); break;  // a sliver or nearly a turn
      case 2: pe = FmtXY{a.cx + (ps.x - a.cx) * 2, a.cy + (ps.y - a.cy) * 2}; break;  // on the start's ray
      case 3: pe = OnCircle(a.cx, a.cy, a.r, s + kGeoPi); break;             // a half circle
      case 4: ps = FmtXY{a.cx, a.cy}; pe = OnCircle(a.cx, a.cy, a.r, Angle()); break;  // start at the centre
      default: pe = OnCircle(a.cx, a.cy, a.r, Angle()); break;
    }
    a.sx = ps.x;
    a.sy = ps.y;
    a.ex = pe.x;
    a.ey = pe.y;
    return a;
  }

  // A point to test against the arc: on or off the circle, on an end's ray,
  // on the seam (including a signed zero below the centre), 5 units from an
  // end, or no number at all.
  void PointFor(const Arc& a, double* px, double* py) {
    const double k = Real(0.5, 2);
    switch (Int(0, 9)) {
      case 0:
        *px = a.cx + (a.sx - double(a.cx)) * k;
        *py = a.cy + (a.sy - double(a.cy)) * k;
        return;
      case 1:
        *px = a.cx + (a.ex - double(a.cx)) * k;
        *py = a.cy + (a.ey - double(a.cy)) * k;
        return;
      case 2:
        *px = a.cx + (OneIn(2) ? 1 : -1) * k * a.r;
        *py = OneIn(2) ? double(a.cy) : a.cy == 0 ? -0.0 : a.cy + Real(-1e-6, 1e-6);
        return;
      case 3: {
        const double t = Angle(), d = OneIn(2) ? 5.0 : 5 + Real(-1e-9, 1e-9);
        *px = (OneIn(2) ? a.sx : a.ex) + d * std::cos(t);
        *py = (OneIn(2) ? a.sy : a.ey) + d * std::sin(t);
        return;
      }
      case 4: {
        static constexpr double kOdd[] = {NAN, INFINITY, -INFINITY, 1e300};
        *px = OneIn(2) ? kOdd[Int(0, 3)] : a.cx;
        *py = kOdd[Int(0, 3)];
        return;
      }
      default: {
        const double t = Angle(), rr = a.r * (OneIn(2) ? 1 : k);
        *px = a.cx + rr * std::cos(t);
        *py = a.cy + rr * std::sin(t);
        return;
      }
    }
  }

  // A segment against the arc's circle: across it, tangent to it within a
  // few units, through the centre or within 5 units of it, along an end's
  // ray, ending near a crossing, or anywhere.
  void LineFor(const Arc& a, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
    if (OneIn(10)) {  // the crossings lie on the ray of an end
      const bool start = OneIn(2);
      *x1 = a.cx;
      *y1 = a.cy;
      *x2 = a.cx + ((start ? a.sx : a.ex) - a.cx) * 2;
      *y2 = a.cy + ((start ? a.sy : a.ey) - a.cy) * 2;
      return;
    }
    const double t = Angle(), reach = a.r * Real(1, 3);
    const double nx = std::cos(t), ny = std::sin(t);
    double off = 0;
    switch (Int(0, 5)) {
      case 0: off = a.r + double(Int(-7, 7)); break;                  // about tangent
      case 1: off = double(Int(-6, 6)); break;                        // about the centre
      case 2: off = a.r * Real(-1, 1); break;                         // across
      case 3: off = a.r * Real(-1, 1); break;                         // ends near a crossing, below
      default: off = a.r * Real(-1.5, 1.5); break;
    }
    if (Int(0, 1) == 0) {  // axis-parallel: exact offsets
      const bool horizontal = OneIn(2);
      const int32_t o = int32_t(std::lround(off));
      const int32_t from = int32_t(std::lround(-reach)), to = int32_t(std::lround(reach));
      *x1 = horizontal ? a.cx + from : a.cx + o;
      *y1 = horizontal ? a.cy + o : a.cy + from;
      *x2 = horizontal ? a.cx + to : a.cx + o;
      *y2 = horizontal ? a.cy + o : a.cy + to;
    } else {
      *x1 = dtol(a.cx + off * nx - reach * ny);
      *y1 = dtol(a.cy + off * ny + reach * nx);
      *x2 = dtol(a.cx + off * nx + reach * ny);
      *y2 = dtol(a.cy + off * ny - reach * nx);
    }
    if (OneIn(4)) {  // stop the segment about where it meets the circle
      const double along = std::sqrt(std::max(0.0, double(a.r) * a.r - off * off));
      const double len = std::hypot(double(*x2) - *x1, double(*y2) - *y1);
      if (len > 0) {
        const double f = (len / 2 - along) / len;
        *x2 = dtol(*x2 - (double(*x2) - *x1) * f) + int32_t(Int(-6, 6));
        *y2 = dtol(*y2 - (double(*y2) - *y1) * f) + int32_t(Int(-6, 6));
      }
    }
  }

  // A second arc whose circle meets the first one's: crossing, about tangent
  // outside or inside, or apart.
  Arc PartnerOf(const Arc& a) {
    Arc b{};
    b.r = OneIn(4) ? a.r : Radius();
    const double t = Angle();
    double dist;
    switch (Int(0, 4)) {
      case 0: dist = double(a.r) + b.r + double(Int(-7, 7)); break;
      case 1: dist = std::fabs(double(a.r) - b.r) + double(Int(-7, 7)); break;
      default: dist = (double(a.r) + b.r) * Real(0, 1.2); break;
    }
    b.cx = dtol(a.cx + dist * std::cos(t));
    b.cy = dtol(a.cy + dist * std::sin(t));
    if (OneIn(3)) {  // axis-parallel centres: exact distances
      b.cx = a.cx + int32_t(std::lround(dist));
      b.cy = a.cy;
    }
    const FmtXY ps = OnCircle(b.cx, b.cy, b.r, Angle());
    const FmtXY pe = OneIn(6) ? ps : OnCircle(b.cx, b.cy, b.r, Angle());
    b.sx = ps.x;
    b.sy = ps.y;
    b.ex = pe.x;
    b.ey = pe.y;
    return b;
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace arc_cases
