// The batch united by place against the shapes united as given: seeded
// random shapes (overlapping circles on a jittered grid, as a via field
// makes them, stars with arcs and thin rectangles, as lines and pads do)
// given in a shuffled order and cut out of a fill. The cut must cover the
// same area within 1e-5 (and GEOS's cut of the union), every region written
// must be a valid polygon, and united by place both boolean paths must give
// the same regions field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/void/bool_switch.h"
#include "core/void/passes/void_pass_common.h"
#include "tests/core/void/bool_compare.h"
#include "tests/core/void/random_contour.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using tolva::test::Geos;
using Order = VoidAccumulator::Order;

constexpr int32_t kPitch = 100000;  // 1 mm

// The seed's shapes, each a new contour (the caller takes them).
std::vector<Heiro*> Shapes(uint32_t seed, int side) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> jitter(-8000, 8000), radius(52000, 64000), anywhere(0, 20 * kPitch);
  std::uniform_int_distribution<int> coin(0, 9);
  std::vector<Heiro*> shapes;
  for (int i = 0; i < side * side; ++i) {
    if (coin(rng) == 0) continue;  // gaps leave notches and bays
    int32_t x = 2 * kPitch + (i % side) * kPitch + jitter(rng), y = 2 * kPitch + (i / side) * kPitch + jitter(rng);
    shapes.push_back(Circle(x, y, radius(rng)));
  }
  for (int i = 0; i < side; ++i) {
    Heiro* star = RandomContour(rng);
    shapes.push_back(Moved(star, anywhere(rng), anywhere(rng)));
    HeiroFree(star);
    int32_t x = anywhere(rng), y = anywhere(rng);
    shapes.push_back(coin(rng) < 5 ? Rect(x, y, x + 4 * kPitch, y + 20000) : Rect(x, y, x + 20000, y + 4 * kPitch));
  }
  std::shuffle(shapes.begin(), shapes.end(), rng);
  return shapes;
}

Nuris* FillSet() { return NurisAppend(nullptr, Region({Rect(0, 0, 24 * kPitch, 24 * kPitch)})); }

// The fill less the seed's shapes gathered in that order.
Nuris* Cut(uint32_t seed, int side, Order order, int32_t* failures) {
  VoidWork w{};
  NurisPtr s(FillSet());
  {
    VoidAccumulator batch(&w, order);
    for (Heiro* h : Shapes(seed, side)) batch.Add(nullptr, h);
    s.reset(batch.SubtractFrom(nullptr, s.release()));
  }
  *failures = w.failures;
  return s.release();
}

struct Case {
  uint32_t seed;
  int side;
};

class VoidAccumulatorOrder : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { VoidBoolSetPlain(false); }
};

TEST_P(VoidAccumulatorOrder, ByPlaceCutsTheSameAreaAsGivenAndEveryRegionIsValid) {
  const Case c = GetParam();
  LeakCheck leaks;
  int32_t failures[2] = {-1, -1};
  NurisPtr given(Cut(c.seed, c.side, Order::kGiven, &failures[0]));
  NurisPtr byPlace(Cut(c.seed, c.side, Order::kByPlace, &failures[1]));
  ASSERT_TRUE(given && byPlace);
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
  Geos g;
  const double want = g.Area(g.MultiPolygon(given.get()).get());
  const double got = g.Area(g.MultiPolygon(byPlace.get()).get());
  EXPECT_NEAR(got, want, want * 1e-5);
  // GEOS's own cut of the union of the same shapes.
  NurisPtr shapes;
  for (Heiro* h : Shapes(c.seed, c.side)) shapes.reset(NurisAppend(shapes.release(), Region({h})));
  NurisPtr fill(FillSet());
  Geos::Geom united = g.UnaryUnion(g.MultiPolygon(shapes.get()).get());
  const double geos = g.Area(g.Difference(g.MultiPolygon(fill.get()).get(), united.get()).get());
  EXPECT_NEAR(got, geos, geos * 1e-5);
  for (const Nuris* s : {given.get(), byPlace.get()})
    for (int32_t k = 0; k < s->count; ++k) EXPECT_TRUE(g.IsValid(g.Polygon((*s)[k]).get())) << k;
  RecordProperty("regions", std::to_string(byPlace->count));
}

TEST_P(VoidAccumulatorOrder, ByPlaceThePlainAndIndexedPathsGiveTheSameRegions) {
  const Case c = GetParam();
  int32_t failures = -1;
  ExpectSamePaths([&] { return Cut(c.seed, c.side, Order::kByPlace, &failures); }, "seed " + std::to_string(c.seed));
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, VoidAccumulatorOrder,
                         ::testing::Values(Case{1, 6}, Case{2, 8}, Case{3, 10}, Case{4, 12}, Case{5, 16}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
