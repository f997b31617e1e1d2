// The contour and region booleans and the clearance shapes against GEOS (and
// Clipper for square ends), on seeded random contours with arcs and on
// degenerate fixtures; and the indexed path against the plain one.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool.h"
#include "core/void/void_owner.h"
#include "tests/core/void/bool_compare.h"
#include "tests/core/void/random_contour.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using tolva::test::Geos;

constexpr double kTolerance = 6;  // the engine's 5 units plus flattening
constexpr double kPi = 3.141592653589794;

// Our result against the oracle's: each region a valid polygon (the whole set
// too unless its regions may touch), the point sets within 6 units times the
// perimeter of each other, every vertex of ours within 6 units of the
// oracle's boundary.
void ExpectLike(const Geos& g, const Nuris* ours, const GEOSGeometry* want, const std::string& what,
                bool mayTouch) {
  // The assertion leaves only this helper, so a null result is not dereferenced below and the
  // caller goes on with its next case.
  ASSERT_NE(ours, nullptr) << what;
  for (int32_t k = 0; k < ours->count; ++k) {
    EXPECT_TRUE(g.IsValid(g.Polygon((*ours)[k]).get())) << what << " region " << k;
  }
  Geos::Geom mp = g.MultiPolygon(ours);
  if (!mayTouch) {
    EXPECT_TRUE(g.IsValid(mp.get())) << what;
  }
  // Joining the regions first lets sets with touching regions, which may not form a valid
  // multipolygon, be compared as plain point sets.
  Geos::Geom got = g.UnaryUnion(mp.get());
  // A boundary shifted by 6 units along its whole length changes the area by about 6 times that
  // length: a perimeter of 400000 allows 2400001.
  double perimeter = std::max(g.Length(want), g.Length(got.get()));
  EXPECT_LE(g.SymDifferenceArea(got.get(), want), kTolerance * perimeter + 1) << what;
  // An empty geometry has no boundary to measure distances to, so a count of regions replaces the
  // vertex check.
  if (g.IsEmpty(want)) {
    EXPECT_EQ(ours->count, 0) << what;
    return;
  }
  for (int32_t k = 0; k < ours->count; ++k)
    for (int32_t c = 0; c < (*ours)[k]->count; ++c) {
      const Heiro* h = (*(*ours)[k])[c];
      for (int32_t i = 0; i < h->count; ++i) {
        EXPECT_LE(g.BoundaryDistance(want, (*h)[i].x, (*h)[i].y), kTolerance) << what << " vertex " << i;
      }
    }
}

Nuris* SetOf(const Heiro* h) { return NurisAppendHeiroDup(nullptr, h); }

// The three contour operations on A and B, each on both paths: the paths
// agree, and agree with GEOS.
void CheckContourOps(const Geos& g, const Heiro* a, const Heiro* b, const std::string& what, bool mayTouch) {
  NuriPtr ra(NuriAppendHeiroDup(nullptr, a, kHeiroOutline)), rb(NuriAppendHeiroDup(nullptr, b, kHeiroOutline));
  Geos::Geom ga = g.Polygon(ra.get()), gb = g.Polygon(rb.get());
  struct Op {
    const char* name;
    Nuris* (*run)(const Heiro*, const Heiro*);
    Geos::Geom want;
  };
  Op ops[] = {{"union", HeiroUnion, g.Union(ga.get(), gb.get())},
              {"difference", HeiroDifference, g.Difference(ga.get(), gb.get())},
              {"intersection", HeiroIntersection, g.Intersection(ga.get(), gb.get())}};
  for (Op& op : ops) {
    ExpectSamePaths([&] { return op.run(a, b); }, what + " " + op.name);
    // ExpectSamePaths leaves the indexed path switched on, so this further run gives the indexed
    // result, and GEOS judges that one.
    NurisPtr ours(op.run(a, b));
    ExpectLike(g, ours.get(), op.want.get(), what + " " + op.name, mayTouch);
  }
}

TEST(BoolOracle, RandomContoursWithArcs) {
  Geos g;
  // The seed is fixed, so the pair number in a failure message leads back to the same two
  // contours.
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int32_t> shift(-900000, 900000);
  for (int n = 0; n < 40; ++n) {
    HeiroPtr a(RandomContour(rng)), b0(RandomContour(rng));
    HeiroPtr b(Moved(b0.get(), shift(rng), shift(rng)));
    CheckContourOps(g, a.get(), b.get(), "pair " + std::to_string(n), false);
  }
}

TEST(BoolOracle, RandomCutsOfARegionWithHoles) {
  Geos g;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> at(-2000000, 2000000);
  for (int n = 0; n < 6; ++n) {
    HeiroPtr outline(Rect(-2500000, -2500000, 2500000, 2500000));
    NurisPtr s(SetOf(outline.get()));
    for (int k = 0; k < 8; ++k) {
      HeiroPtr c0(RandomContour(rng));
      HeiroPtr cut(Moved(c0.get(), at(rng), at(rng)));
      // The oracle starts afresh from our current set at every cut. Carrying its own result along
      // would add up the tolerated differences over the eight cuts.
      Geos::Geom before = g.UnaryUnion(g.MultiPolygon(s.get()).get());
      NuriPtr rc(NuriAppendHeiroDup(nullptr, cut.get(), kHeiroOutline));
      Geos::Geom want = g.Difference(before.get(), g.Polygon(rc.get()).get());
      NurisPtr copy(NurisDup(s.get()));
      // NurisOpHeiro takes over the set it is given, and ExpectSamePaths calls this twice, so each
      // call gets its own duplicate.
      ExpectSamePaths([&] { return NurisOpHeiro(NurisDup(copy.get()), '-', cut.get()); },
                      "cut " + std::to_string(n) + "." + std::to_string(k));
      int32_t failures = 0;
      s.reset(NurisOpHeiro(s.release(), '-', cut.get(), &failures));
      EXPECT_EQ(failures, 0);
      ExpectLike(g, s.get(), want.get(), "cut " + std::to_string(n) + "." + std::to_string(k), true);
    }
  }
}

TEST(BoolOracle, DegenerateFixtures) {
  Geos g;
  // Pads touching at exact pitch.
  HeiroPtr p1(CircleHeiro(nullptr, 0, 0, 0, 30000)), p2(CircleHeiro(nullptr, 0, 60000, 0, 30000));
  // Centres 60000 apart and radii of 30000 meet only at (30000, 0), where the square's left side
  // also touches the first pad.
  CheckContourOps(g, p1.get(), p2.get(), "tangent pads", true);
  HeiroPtr sq(Rect(30000, -20000, 70000, 20000));
  CheckContourOps(g, p1.get(), sq.get(), "pad touching a square", true);
  // Bands of parallel traces whose edges coincide, then one across both.
  for (int ends : {kBandRoundEnds, kBandSquareEnds}) {
    // The bands are 20000 wide: t1 spans y -10000 to 10000, t2 10000 to 30000, sharing the edge at
    // 10000, and t3 0 to 20000, overlapping t1 by half its width.
    HeiroPtr t1(LineBandShape(nullptr, 0, 0, 0, 100000, 0, 20000, ends));
    HeiroPtr t2(LineBandShape(nullptr, 0, 0, 20000, 100000, 20000, 20000, ends));
    HeiroPtr t3(LineBandShape(nullptr, 0, 0, 10000, 100000, 10000, 20000, ends));
    std::string name = ends ? "square bands" : "round bands";
    CheckContourOps(g, t1.get(), t2.get(), name, true);
    CheckContourOps(g, t1.get(), t3.get(), name + " overlapping", false);
  }
  // A cut touching a hole at one point.
  NuriPtr holed(Region({Rect(0, 0, 100000, 100000), Rect(40000, 40000, 60000, 60000, kHeiroHole)}));
  // The cut's lower left corner is the hole's upper right corner, (60000, 60000), so cut and hole
  // share that point but no area.
  HeiroPtr touching(Rect(60000, 60000, 80000, 80000));
  NurisPtr s(NurisAppendNuriDup(nullptr, holed.get()));
  NuriPtr rc(NuriAppendHeiroDup(nullptr, touching.get(), kHeiroOutline));
  Geos::Geom want = g.Difference(g.Polygon(holed.get()).get(), g.Polygon(rc.get()).get());
  ExpectSamePaths([&] { return NurisOpHeiro(NurisDup(s.get()), '-', touching.get()); }, "touching cut");
  s.reset(NurisOpHeiro(s.release(), '-', touching.get()));
  ExpectLike(g, s.get(), want.get(), "touching cut", true);
  // Arcs of equal circles: overlapping circles, and a band on the circle of
  // another band's edge.
  HeiroPtr c1(CircleHeiro(nullptr, 0, 0, 0, 50000)), c2(CircleHeiro(nullptr, 0, 60000, 0, 50000));
  // Radii of 50000 and centres 60000 apart make the circles cross at (30000, 40000) and (30000,
  // -40000).
  CheckContourOps(g, c1.get(), c2.get(), "equal circles", false);
  // q1 lies between radii 80000 and 120000 and q2 between 120000 and 160000, so q1's outer arc and
  // q2's inner arc are on the same circle; their round ends meet around 90 degrees.
  NuriPtr q1(ArcBandShape(nullptr, 0, 0, 100000, 0, 0, 100000, 0, 0, 100000, 40000));
  NuriPtr q2(ArcBandShape(nullptr, 0, 0, 0, 140000, -140000, 0, 0, 0, 140000, 40000));
  CheckContourOps(g, (*q1)[0], (*q2)[0], "bands on one circle", true);
}

// Round shapes within 2 units of GEOS's round buffer.
TEST(BoolOracle, RoundShapesMatchTheRoundBuffer) {
  Geos g;
  auto near = [&](const Nuri* ours, const Geos::Geom& want, const std::string& what) {
    EXPECT_LE(g.Hausdorff(g.Polygon(ours).get(), want.get()), 2.0) << what;
  };
  for (double deg : {0.0, 30.0, 90.0, 200.0}) {
    double t = deg * kPi / 180;
    // Ends are rounded to whole units before both shapes are built, so rounding adds no difference
    // between them.
    int32_t ex = int32_t(std::lround(500000 * std::cos(t))), ey = int32_t(std::lround(500000 * std::sin(t)));
    // Half the width plus the clearance, 20000 + 5000, is the buffer radius of 25000.
    NuriPtr band(RegionOfHeiro(LineBandShape(nullptr, 5000, 0, 0, ex, ey, 40000, kBandRoundEnds)));
    near(band.get(), g.RoundBuffer(g.LineString({{0, 0}, {double(ex), double(ey)}}).get(), 25000, 256),
         "line " + std::to_string(deg));
  }
  NuriPtr circle(RegionOfHeiro(CircleHeiro(nullptr, 5000, 1000, 2000, 30000)));
  near(circle.get(), g.RoundBuffer(g.Point(1000, 2000).get(), 35000, 256), "circle");
  struct ArcCase {
    double sweep;
    int32_t w;
    int clockwise;
  };
  // At width 300000 the half width of 150000 exceeds the radius of 100000, so the band covers the
  // arc's centre and has no inner edge. At 350 degrees the ends are 17431 units apart, less than
  // the width of 40000, so they overlap and close the ring around a hole.
  for (ArcCase c : {ArcCase{90, 40000, 0}, ArcCase{90, 300000, 0}, ArcCase{120, 40000, 1}, ArcCase{120, 300000, 1},
                    ArcCase{350, 40000, 0}, ArcCase{350, 40000, 1}}) {
    double t = c.sweep * kPi / 180;
    int32_t R = 100000;
    int32_t ex = int32_t(std::lround(R * std::cos(t))), ey = int32_t(std::lround(R * std::sin(t)));
    // A clockwise band from E to S covers the counterclockwise arc from S to E.
    NuriPtr band(c.clockwise ? ArcBandShape(nullptr, 0, 1, ex, ey, R, 0, 0, 0, R, c.w)
                             : ArcBandShape(nullptr, 0, 0, R, 0, ex, ey, 0, 0, R, c.w));
    tolva::test::GeosPoints arc;
    // atan2 gives the 350 degree end as about -10 degrees; adding a full turn restores the sweep.
    double end = std::atan2(double(ey), double(ex));
    if (end <= 0) end += 2 * kPi;
    // Steps of at most 0.175 degrees keep the chords within 0.12 units of the arc, small against
    // the limit of 2.
    for (int i = 0; i <= 2000; ++i) arc.push_back({R * std::cos(end * i / 2000), R * std::sin(end * i / 2000)});
    Geos::Geom want = g.RoundBuffer(g.LineString(arc).get(), c.w / 2, 256);
    std::string what = "arc " + std::to_string(c.sweep) + " w " + std::to_string(c.w) + (c.clockwise ? " cw" : "");
    ASSERT_NE(band, nullptr) << what;
    near(band.get(), want, what);
    EXPECT_TRUE(g.IsValid(g.Polygon(band.get()).get())) << what;
  }
}

// Square ends: Clipper's Minkowski sum of the segment with the square.
TEST(BoolOracle, SquareEndsMatchClippersMinkowskiSum) {
  Geos g;
  for (double deg : {0.0, 30.0, 45.0, 90.0, 135.0, 180.0, 200.0, 270.0, 300.0}) {
    double t = deg * kPi / 180;
    ClipperLib::cInt ex = std::llround(400000 * std::cos(t)), ey = std::llround(400000 * std::sin(t));
    // Half the width plus the clearance, 20000 + 5000. The square keeps its sides along the axes
    // whatever the line's direction, so a slanted line gives a hexagon.
    const ClipperLib::cInt h = 25000;
    ClipperLib::Path square{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    ClipperLib::Path segment{{0, 0}, {ex, ey}};
    ClipperLib::Paths sum, merged;
    // False marks the segment as an open path, so no closing edge is swept back.
    ClipperLib::MinkowskiSum(square, segment, sum, false);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(sum, ClipperLib::ptSubject, true);
    // The non-zero fill merges overlapping pieces of the sum, and the assertion below requires a
    // single outline to remain.
    clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ASSERT_EQ(merged.size(), 1u) << deg;
    tolva::test::GeosPoints pts;
    for (const auto& p : merged[0]) pts.push_back({double(p.X), double(p.Y)});
    pts.push_back(pts.front());
    Geos::Geom ring = g.LineString(pts);
    Heiro* want = nullptr;
    for (const auto& p : merged[0])
      want = HeiroAppend(want, MakeHeiroVertex(int32_t(p.X), int32_t(p.Y), kHeiroLine, 0, 0, 0));
    HeiroUpdateBox(want);
    NuriPtr wantRegion(RegionOfHeiro(want));
    NuriPtr ours(RegionOfHeiro(LineBandShape(nullptr, 5000, 0, 0, int32_t(ex), int32_t(ey), 40000,
                                             kBandSquareEnds)));
    Geos::Geom a = g.Polygon(ours.get()), b = g.Polygon(wantRegion.get());
    EXPECT_TRUE(g.IsValid(a.get())) << deg;
    // Straight sides between whole-number corners need no flattening, so one square unit replaces
    // the tolerance used for arcs.
    EXPECT_LE(g.SymDifferenceArea(a.get(), b.get()), 1.0) << deg;
  }
}

}  // namespace
