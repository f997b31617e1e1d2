// Seeded random contours for the void engine's oracle tests.
#pragma once
#include <cmath>
#include <random>
#include <vector>

#include "core/void/heiro.h"

namespace void_test {

// A star-shaped counterclockwise contour about the origin; some edges are
// arcs bulging outward, never two in a row.
inline Heiro* RandomContour(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(6, 16);
  std::uniform_real_distribution<double> radius(400000, 1000000), jitter(-0.3, 0.3), bulge(0.7, 3.0), coin(0, 1);
  int n = count(rng);
  std::vector<FmtXY> pts;
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5 + jitter(rng)) * 2 * 3.141592653589794 / n, r = radius(rng);
    pts.push_back({int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t)))});
  }
  Heiro* h = nullptr;
  bool lastArc = true;  // the first edge stays straight, so the last may be an arc
  for (int i = 0; i < n; ++i) {
    FmtXY a = pts[i], b = pts[(i + 1) % n];
    HeiroVertex v = MakeHeiroVertex(a.x, a.y, kHeiroLine, 0, 0, 0);
    if (!lastArc && coin(rng) < 0.4 && i + 1 < n) {
      double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
      double chord = std::hypot(dx, dy), r = chord * bulge(rng);
      double back = std::sqrt(r * r - chord * chord / 4);
      // The centre on the left of the chord (inside): the arc bulges out.
      v.cx = int32_t(std::lround(cx - dy / chord * back));
      v.cy = int32_t(std::lround(cy + dx / chord * back));
      v.radius = int32_t(std::lround(std::hypot(a.x - v.cx, a.y - v.cy)));
      v.kind = kHeiroArcCcw;
      lastArc = true;
    } else {
      lastArc = false;
    }
    h = HeiroAppend(h, v);
  }
  HeiroUpdateBox(h);
  return h;
}

// The contour moved by (dx, dy), derived data recomputed.
inline Heiro* Moved(const Heiro* h, int32_t dx, int32_t dy) {
  Heiro* m = nullptr;
  for (int32_t i = 0; i < h->count; ++i) {
    HeiroVertex v = (*h)[i];
    v.x += dx;
    v.y += dy;
    v.cx += dx;
    v.cy += dy;
    m = HeiroAppend(m, MakeHeiroVertex(v.x, v.y, v.kind, v.cx, v.cy, v.radius));
  }
  HeiroUpdateBox(m);
  return m;
}

}  // namespace void_test
