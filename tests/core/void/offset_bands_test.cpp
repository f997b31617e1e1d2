#include "core/void/offset_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/void/offset_check.h"
#include "core/void/void_owner.h"
#include "tests/core/void/bool_compare.h"
#include "tests/core/void/data/region_file.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;
using tolva::test::Geos;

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


// Fills cut as a void leaves them, shrunk by the half width of a 0.2 mm
// plane line: via clearances whose growths overlap, line clearances among
// them and near the outline, and a slot leaving a neck narrower than the
// line, so that the shrink falls apart, and line clearances beside an
// outline of many edges (cut with its rows, the clearances put beside it
// without a plain step).
// Each band cut of the indexed path keeps a book of the set and merges only
// what the cuts left unsettled; the pieces must be those of the plain path,
// field by field.
TEST(OffsetBands, ShrunkWithTheBookThePiecesAreThoseOfThePlainPath) {
  constexpr int32_t half = 10000;
  const auto via = [](int32_t x, int32_t y) { return Circle(x, y, 35000); };
  const auto line = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return LineBandShape(nullptr, 0, x0, y0, x1, y1, 30000, kBandRoundEnds);
  };
  struct Case {
    std::string what;
    std::function<Nuri*()> make;
    int32_t pieces;
  };
  const std::vector<Case> cases = {
      {"a field of vias whose growths overlap",
       [&] {
         Nuri* r = NuriAppend(nullptr, Rect(0, 0, 600000, 400000), kHeiroOutline);
         for (int32_t i = 0; i < 5; ++i)
           for (int32_t j = 0; j < 3; ++j) r = NuriAppend(r, via(100000 + i * 85000, 100000 + j * 100000), kHeiroHole);
         return r;
       },
       1},
      {"vias, lines between them and one near the outline",
       [&] {
         Nuri* r = NuriAppend(nullptr, Rect(0, 0, 600000, 400000), kHeiroOutline);
         for (int32_t i = 0; i < 4; ++i) r = NuriAppend(r, via(100000 + i * 120000, 100000), kHeiroHole);
         r = NuriAppend(r, line(60000, 200000, 540000, 215000), kHeiroHole);
         r = NuriAppend(r, line(80000, 362000, 500000, 362000), kHeiroHole);
         r = NuriAppend(r, via(460000, 290000), kHeiroHole);
         return r;
       },
       1},
      {"line clearances beside an outline of many edges",
       [&] {
         // Sawtooth bottom and top sides of 400 teeth 3,000 high: the shrunk
         // outline keeps an arc about every tip, so it is cut as an outline
         // of many edges. The growths of the line clearances come within
         // 1,000 of it: near, but apart.
         Heiro* outline = MakeFmtHeiro(0, kHeiroOutline);
         const auto corner = [&](int32_t x, int32_t y) {
           outline = HeiroAppend(outline, MakeHeiroVertex(x, y, kHeiroLine, 0, 0, 0));
         };
         for (int32_t i = 0; i <= 400; ++i) corner(i * 1500, i % 2 ? 3000 : 0);
         for (int32_t i = 400; i >= 0; --i) corner(i * 1500, i % 2 ? 397000 : 400000);
         HeiroUpdateBox(outline);
         Nuri* r = NuriAppend(nullptr, outline, kHeiroOutline);
         r = NuriAppend(r, line(100000, 39000, 160000, 39000), kHeiroHole);
         r = NuriAppend(r, line(300000, 39000, 360000, 39000), kHeiroHole);
         r = NuriAppend(r, line(450000, 361000, 520000, 361000), kHeiroHole);
         return r;
       },
       1},
      {"a slot leaving a neck narrower than the line",
       [&] {
         Nuri* r = NuriAppend(nullptr, Rect(0, 0, 600000, 400000), kHeiroOutline);
         r = NuriAppend(r, Rect(300000, 15000, 340000, 385000), kHeiroHole);
         for (int32_t j = 0; j < 3; ++j) r = NuriAppend(r, via(150000, 100000 + j * 100000), kHeiroHole);
         r = NuriAppend(r, via(450000, 130000), kHeiroHole);
         r = NuriAppend(r, via(450000, 210000), kHeiroHole);
         return r;
       },
       2},
  };
  for (const Case& c : cases) {
    LeakCheck leaks;
    NuriPtr r(c.make());
    ASSERT_FALSE(NuriCrossesItself(r.get())) << c.what;
    VoidBoolSetPlain(true);
    NurisPtr plain(NuriOffsetByBands(nullptr, r.get(), -half));
    VoidBoolSetPlain(false);
    NurisPtr fast(NuriOffsetByBands(nullptr, r.get(), -half));
    ASSERT_TRUE(plain) << c.what;
    EXPECT_EQ(plain->count, c.pieces) << c.what;
    EXPECT_TRUE(SameSet(plain.get(), fast.get())) << c.what;
  }
}

// Large pieces of the crossed-large board's void, shrunk by the half width
// of their plane line: the bands of the first unite; a union of the second's
// fails, and the set it leaves behind has lost holes, so its bands are cut
// one by one instead (cut with that set, a piece came nearer the outline
// than the half width). Every piece keeps the half width inside the region
// and crosses nowhere, and the pieces cover GEOS's inner buffer of the
// region but for its flattened round corners. Only the united bands' pieces
// come marked proved: the plane copies skip the proof of those, so the cuts'
// pieces must not be marked.
TEST(OffsetBands, LargeVoidPiecesShrinkAsGeosBuffersThem) {
  Geos geos;
  const struct {
    const char* name;
    bool proved;
  } cases[] = {{"banded_region_repeats.txt", true}, {"banded_region_union_fails.txt", false}};
  for (const auto& c : cases) {
    const char* name = c.name;
    LeakCheck leaks;
    int32_t half = 0;
    NuriPtr r(RegionOfFile(DataFile(name), &half));
    ASSERT_NE(r, nullptr) << name;
    ASSERT_GT(half, 0) << name;
    bool proved = !c.proved;
    NurisPtr pieces(NuriOffsetByBands(nullptr, r.get(), -half, &proved));
    ASSERT_NE(pieces, nullptr) << name;
    ASSERT_GT(pieces->count, 0) << name;
    EXPECT_EQ(proved, c.proved) << name;
    for (int32_t i = 0; i < pieces->count; ++i) {
      EXPECT_FALSE(NuriCrossesItself((*pieces)[i])) << name << " piece " << i;
      EXPECT_TRUE(NuriKeepsInside((*pieces)[i], r.get(), half, kOffsetSlack)) << name << " piece " << i;
    }
    // Inside the buffer (above), the pieces miss none of it when the areas
    // agree within a unit along its boundary: GEOS's corners are chords
    // 7.5 units inside their circles, the engine's arcs flattened within one.
    Geos::Geom region = geos.Polygon(r.get());
    Geos::Geom want = geos.RoundBuffer(region.get(), -half, 32);
    Geos::Geom got = geos.MultiPolygon(pieces.get());
    EXPECT_LT(std::fabs(geos.Area(got.get()) - geos.Area(want.get())), geos.Length(want.get())) << name;
  }
}

// Large pieces of the crossed-large board's void: their bands unite into
// outlines of hundreds of edges with pockets inside, whose inside tests go
// by the buckets of the tester's lists (and skip the points they can answer
// at once) on the indexed path. The pieces must be those of the plain path,
// which tests every edge.
TEST(OffsetBands, LargePiecesShrinkOnTheIndexedPathAsOnThePlainPath) {
  for (const char* name : {"banded_region_large_copper.txt", "banded_region_repeats.txt"}) {
    LeakCheck leaks;
    int32_t half = 0;
    NuriPtr r(RegionOfFile(DataFile(name), &half));
    ASSERT_NE(r, nullptr) << name;
    VoidBoolSetPlain(true);
    NurisPtr plain(NuriOffsetByBands(nullptr, r.get(), -half));
    VoidBoolSetPlain(false);
    NurisPtr fast(NuriOffsetByBands(nullptr, r.get(), -half));
    ASSERT_NE(plain, nullptr) << name;
    ASSERT_GT(plain->count, 0) << name;
    EXPECT_TRUE(SameSet(plain.get(), fast.get())) << name;
  }
}

}  // namespace
