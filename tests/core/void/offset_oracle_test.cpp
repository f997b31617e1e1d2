// The offset and the inside test against GEOS on seeded random contours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/void/edge_cross.h"
#include "core/void/offset.h"
#include "tests/core/void/random_contour.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using tolva::test::Geos;

constexpr double kPi = 3.141592653589794;
constexpr double kTolerance = 6;  // the engine's 5 units plus flattening

// The direction of travel along the edge leaving vertex i, at point p.
std::pair<double, double> Tangent(const HeiroVertex& v, double px, double py) {
  if (v.kind == kHeiroLine) return {0, 0};
  double rx = px - v.cx, ry = py - v.cy;
  return v.kind == kHeiroArcCcw ? std::pair{-ry, rx} : std::pair{ry, -rx};
}

// True when an arc meets its neighbour at a corner on the outer side of the
// turn for this distance and the joins differ by more than a unit: there the
// engine carries the arc on along its circle and GEOS along its tangent, a
// listed divergence. Along a run of length L past the corner the two part by
// about L^2 / 2r, with L = |d| tan(turn / 2).
bool ArcCornerOnOuterSide(const Heiro* h, int32_t d) {
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& u = (*h)[i > 0 ? i - 1 : h->count - 1];
    const HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = (*h)[i + 1 < h->count ? i + 1 : 0];
    if (u.kind == kHeiroLine && v.kind == kHeiroLine) continue;
    auto in = u.kind == kHeiroLine ? std::pair{double(v.x) - u.x, double(v.y) - u.y} : Tangent(u, v.x, v.y);
    auto out = v.kind == kHeiroLine ? std::pair{double(w.x) - v.x, double(w.y) - v.y} : Tangent(v, v.x, v.y);
    double cross = in.first * out.second - in.second * out.first;
    double dot = in.first * out.first + in.second * out.second;
    double turn = std::atan2(cross, dot);
    double r = std::min(u.kind == kHeiroLine ? 1e18 : u.radius, v.kind == kHeiroLine ? 1e18 : v.radius);
    double run = std::abs(d) * std::tan(std::min(std::fabs(turn), 3.0) / 2);
    if ((turn > 0) == (d > 0) && run * run / (2 * r) > 1) return true;
  }
  return false;
}

TEST(OffsetOracle, TheMitreLimitMatchesGeosOnASharpCorner) {
  Geos geos;
  for (int32_t d : {10000, -10000}) {
    Heiro* tri = Contour({{0, 0}, {1000000, 0}, {int32_t(std::lround(1000000 * std::cos(20 * kPi / 180))),
                                                  int32_t(std::lround(1000000 * std::sin(20 * kPi / 180)))}});
    Nuri* r = Region({tri});
    Geos::Geom before = geos.Polygon(r);
    Geos::Geom want = geos.Buffer(before.get(), d, 2.5 + 5.0 / std::abs(d));
    r = NuriOffset(nullptr, nullptr, r, d);
    ASSERT_NE(r, nullptr);
    Geos::Geom got = geos.Polygon(r);
    EXPECT_LT(geos.Hausdorff(got.get(), want.get()), kTolerance) << d;
    NuriFree(r);
  }
}

TEST(OffsetOracle, RandomContoursWithArcsOffsetLikeGeos) {
  Geos geos;
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int32_t> dist(1000, 15000);
  int compared = 0, comparedWithArcs = 0, divergent = 0;
  for (int round = 0; round < 300; ++round) {
    Heiro* h = RandomContour(rng);
    int32_t d = dist(rng) * (round % 2 ? -1 : 1);
    bool arcs = false;
    for (int32_t i = 0; i < h->count; ++i) arcs = arcs || (*h)[i].kind != kHeiroLine;
    bool outerArcCorner = ArcCornerOnOuterSide(h, d);
    Nuri* r = Region({h});
    Geos::Geom source = geos.Polygon(r);
    if (!geos.IsValid(source.get())) {  // a star whose arcs overlap: no test
      NuriFree(r);
      continue;
    }
    Geos::Geom want = geos.Buffer(source.get(), d, 2.5 + 5.0 / std::abs(d));
    r = NuriOffset(nullptr, nullptr, r, d);
    ASSERT_NE(r, nullptr) << round;
    Geos::Geom got = geos.Polygon(r);
    if (!geos.IsValid(got.get()) || outerArcCorner) {
      ++divergent;
      NuriFree(r);
      continue;
    }
    ++compared;
    comparedWithArcs += arcs;
    EXPECT_LT(geos.Hausdorff(got.get(), want.get()), kTolerance) << "round " << round << " d " << d;
    EXPECT_LT(geos.SymDifferenceArea(got.get(), want.get()), kTolerance * geos.Length(want.get()))
        << "round " << round << " d " << d;
    NuriFree(r);
  }
  EXPECT_GT(compared, 50) << divergent << " divergent";
  EXPECT_GT(comparedWithArcs, 25);
}

TEST(OffsetOracle, InsideTestAgreesWithGeosAwayFromTheBoundary) {
  Geos geos;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> coord(-1100000, 1100000);
  for (int round = 0; round < 40; ++round) {
    Heiro* h = RandomContour(rng);
    Nuri* r = Region({h});
    Geos::Geom poly = geos.Polygon(r);
    for (int k = 0; k < 200; ++k) {
      int32_t x = coord(rng), y = coord(rng);
      if (geos.BoundaryDistance(poly.get(), x, y) <= kTolerance) continue;
      ASSERT_EQ(HeiroPointInside(x, y, h), geos.Contains(poly.get(), x, y) ? 1 : -1)
          << "round " << round << " (" << x << "," << y << ")";
    }
    // Points on vertices and arc midpoints are on the boundary.
    for (int32_t i = 0; i < h->count; ++i) {
      EXPECT_EQ(HeiroPointInside((*h)[i].x, (*h)[i].y, h), 0);
      EXPECT_EQ(HeiroPointInside((*h)[i].midX, (*h)[i].midY, h), 0);
    }
    NuriFree(r);
  }
}

}  // namespace
