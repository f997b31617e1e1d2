#include "core/void/offset_bands.h"

#include <gtest/gtest.h>

#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

// A half disc of radius 1000 about (5000, 5000) bulging along (dx, dy), its
// arc counterclockwise from one end (or clockwise from the other), and a
// bar 400 wide across the bulge from 'from' to 'from' + 500 out along it;
// both holes in a square far around them.
Nuri* HalfDiscAndBar(int32_t dx, int32_t dy, bool clockwise, int32_t from) {
  constexpr int32_t c = 5000, r = 1000, half = 200;
  const int32_t sx = c + dy * r, sy = c - dx * r;  // the arc's counterclockwise start
  const int32_t ex = c - dy * r, ey = c + dx * r;
  Heiro* disc = clockwise ? Contour({{ex, ey, kHeiroArcCw, c, c, r}, {sx, sy}}, kHeiroHole)
                          : Contour({{sx, sy, kHeiroArcCcw, c, c, r}, {ex, ey}}, kHeiroHole);
  auto at = [&](int32_t along, int32_t across) { return V{c + dx * along - dy * across, c + dy * along + dx * across}; };
  Heiro* bar = Contour({at(from, -half), at(from + 500, -half), at(from + 500, half), at(from, half)}, kHeiroHole);
  return Region({Rect(0, 0, 10000, 10000), disc, bar});
}

// The bar's sides cross the arc 980 out, where only the arc's bulge
// reaches: its ends lie 1000 to either side, level with the centre. In
// every direction and either way round the crossing is found; a bar 100
// beyond the bulge crosses nothing.
TEST(OffsetBands, AnArcIsComparedWithWhatItsBulgeReachesBeyondItsEnds) {
  LeakCheck leaks;
  const int32_t dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const auto& d : dirs) {
    for (bool clockwise : {false, true}) {
      Nuri* across = HalfDiscAndBar(d[0], d[1], clockwise, 900);
      EXPECT_TRUE(NuriCrossesItself(across)) << d[0] << "," << d[1] << (clockwise ? " cw" : " ccw");
      NuriFree(across);
      Nuri* beyond = HalfDiscAndBar(d[0], d[1], clockwise, 1100);
      EXPECT_FALSE(NuriCrossesItself(beyond)) << d[0] << "," << d[1] << (clockwise ? " cw" : " ccw");
      NuriFree(beyond);
    }
  }
}

}  // namespace
