// The quick (double) distance of two edges against the exact one the test of
// a drawn plane outline decides by: the quick one may pass a pair over only
// when it lies beyond the least distance by its margin, so it must never lie
// further than the margin from the exact one. Lines, arcs and whole circles
// near each other: needles as long as a board, pieces a few units long or
// none, arcs of huge radius and tiny sweep, concentric and tangent circles,
// crossings at an end, far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/void/offset_check_internal.h"
#include "core/void/void_owner.h"
#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_test;

// A contour whose edge 0 is the line a-b.
Heiro* LineEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  return Contour({{int32_t(ax), int32_t(ay)}, {int32_t(bx), int32_t(by)}});
}

// A contour whose edge 0 is the arc about c of radius r from angle t0 over
// sweep (counterclockwise, or clockwise from its far end), ends rounded to
// whole units; a whole circle when sweep is 2 pi.
Heiro* ArcEdge(int64_t cx, int64_t cy, int64_t r, double t0, double sweep, bool ccw) {
  const auto at = [&](double t) {
    return V{int32_t(std::llround(cx + r * std::cos(t))), int32_t(std::llround(cy + r * std::sin(t)))};
  };
  V a = at(t0), b = at(t0 + sweep);
  if (sweep >= 6.283185307179586) return Circle(int32_t(cx), int32_t(cy), int32_t(r), ccw ? kHeiroArcCcw : kHeiroArcCw);
  if (!ccw) std::swap(a, b);
  return Contour({{a.x, a.y, ccw ? kHeiroArcCcw : kHeiroArcCw, int32_t(cx), int32_t(cy), int32_t(r)}, {b.x, b.y}});
}

struct Pair {
  HeiroPtr a, b;
};

TEST(OffsetCheck, TheQuickDistanceKeepsWithinItsMarginOfTheExactOne) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto in = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
  const double pi = 3.141592653589793;
  std::vector<Pair> pairs;
  for (int k = 0; k < 4000; ++k) {
    // Far from the origin in half the cases.
    const int64_t ox = k % 2 ? int64_t(in(-9e8, 9e8)) : 0, oy = k % 2 ? int64_t(in(-9e8, 9e8)) : 0;
    const double gap = in(0, 1) < 0.2 ? in(0, 3) : in(0, 50000);
    const double t = in(0, 2 * pi);
    const int64_t gx = std::llround(gap * std::cos(t)), gy = std::llround(gap * std::sin(t));
    const double len = k % 7 == 0 ? in(0, 3) : (k % 7 == 1 ? in(1e7, 1e8) : in(10, 1e6));
    const int64_t lx = std::llround(len * std::cos(t + pi / 2)), ly = std::llround(len * std::sin(t + pi / 2));
    const double r = k % 5 == 0 ? in(1e7, 1e8) : in(1, 1e6);
    const double sweep = k % 5 == 0 ? in(1e-5, 1e-2) : (k % 11 == 0 ? 2 * pi : in(0.01, 2 * pi - 0.01));
    switch (k % 6) {
      case 0:  // a needle beside a line, nearly parallel, or crossing at an end
        pairs.push_back({HeiroPtr(LineEdge(ox, oy, ox + lx, oy + ly)),
                         HeiroPtr(LineEdge(ox + gx, oy + gy, ox + gx + lx + std::llround(in(-3, 3)), oy + gy + ly))});
        break;
      case 1:  // a line square to a line's end
        pairs.push_back({HeiroPtr(LineEdge(ox, oy, ox + lx, oy + ly)),
                         HeiroPtr(LineEdge(ox + lx + gx, oy + ly + gy, ox + lx + gx * 40, oy + ly + gy * 40))});
        break;
      case 2: {  // a line near or across an arc, tangent at the gap
        const int64_t cx = ox - std::llround(r * std::cos(t)), cy = oy - std::llround(r * std::sin(t));
        pairs.push_back({HeiroPtr(ArcEdge(cx, cy, std::llround(r), t - sweep / 2, sweep, k % 4 < 2)),
                         HeiroPtr(LineEdge(ox + gx - lx, oy + gy - ly, ox + gx + lx, oy + gy + ly))});
        break;
      }
      case 3: {  // concentric arcs the gap apart (the plane's hole and its drawn copy)
        const int64_t cx = ox, cy = oy, ri = std::llround(r);
        pairs.push_back({HeiroPtr(ArcEdge(cx, cy, ri + std::llround(gap), t, sweep, true)),
                         HeiroPtr(ArcEdge(cx, cy, ri, t + in(-0.5, 0.5), sweep, k % 4 < 2))});
        break;
      }
      case 4: {  // arcs of other centres, touching near their ends
        const int64_t ri = std::llround(r);
        pairs.push_back({HeiroPtr(ArcEdge(ox, oy, ri, t, sweep, true)),
                         HeiroPtr(ArcEdge(ox + 2 * std::llround(r * std::cos(t)) + gx,
                                          oy + 2 * std::llround(r * std::sin(t)) + gy, ri, t + pi - sweep, sweep,
                                          k % 4 < 2))});
        break;
      }
      default:  // a piece of a few units (or none) near an arc's end
        pairs.push_back({HeiroPtr(ArcEdge(ox, oy, std::llround(r), t, sweep, true)),
                         HeiroPtr(LineEdge(ox + std::llround(r * std::cos(t)) + gx,
                                           oy + std::llround(r * std::sin(t)) + gy,
                                           ox + std::llround(r * std::cos(t)) + gx + std::llround(in(0, 3)),
                                           oy + std::llround(r * std::sin(t)) + gy))});
        break;
    }
  }
  const double margin = OffsetCheckQuickMargin();
  int near = 0, differ = 0, passedOver = 0;
  double worst = 0;
  for (const Pair& p : pairs) {
    for (bool swapped : {false, true}) {
      const Heiro* a = swapped ? p.b.get() : p.a.get();
      const Heiro* b = swapped ? p.a.get() : p.b.get();
      const long double exact = OffsetCheckEdgeDistance(a, 0, b, 0);
      const double quick = OffsetCheckQuickDistance(a, 0, b, 0);
      const double off = double(std::fabs((long double)quick - exact));
      worst = std::max(worst, off);
      near += exact < 3;
      // The pass before the distances may skip a pair only when it lies
      // further apart than asked.
      EXPECT_FALSE(OffsetCheckSurelyClear(a, 0, b, 0, double(exact) + margin / 100)) << "pair " << (&p - pairs.data()) << " at " << double(exact);
      passedOver += OffsetCheckSurelyClear(a, 0, b, 0, double(exact) / 2 - 1);
      if (off > margin / 100 && ++differ <= 5)
        ADD_FAILURE() << "quick " << quick << " exact " << double(exact) << " (pair " << (&p - pairs.data()) << ")";
    }
  }
  EXPECT_EQ(differ, 0) << "worst " << worst;
  EXPECT_GT(near, 100) << "pairs touching or nearly";
  EXPECT_GT(passedOver, 100) << "pairs the pass before the distances skips";
}

}  // namespace
