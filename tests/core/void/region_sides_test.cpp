// Where points lie against a region with many holes, by the grid of the
// holes' boxes, against the inside test of every contour in turn: vias in a
// plane (circles), pads (rectangles) of many sizes, holes touching and
// overlapping, a hole nearly as large as the plane, holes on the grid's far
// edges; points on and around every box's edges (the test's 5 units of
// reach) and spread over the plane and beyond it.
#include "core/void/region_sides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/void/point_inside.h"
#include "core/void/void_owner.h"
#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_test;

int EveryContour(const Nuri* r, int32_t x, int32_t y) {
  int side = HeiroPointInside(x, y, (*r)[0]);
  for (int32_t k = 1; side >= 0 && k < r->count; ++k) side = std::min(side, -HeiroPointInside(x, y, (*r)[k]));
  return side;
}

std::vector<Pt> AroundBox(const MinMaxRect& b) {
  std::vector<Pt> out;
  const int32_t mx = b.minx + (b.maxx - b.minx) / 2, my = b.miny + (b.maxy - b.miny) / 2;
  for (int32_t d : {-7, -6, -5, -4, 0, 4, 5, 6, 7}) {
    for (int32_t x : {b.minx + d, mx, b.maxx + d})
      for (int32_t y : {b.miny + d, my, b.maxy + d}) out.push_back({x, y});
  }
  return out;
}

TEST(RegionSides, AnswersAsTestingEveryContour) {
  constexpr int32_t kSize = 1000000;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> at(0, kSize), small(50, 3000), large(3000, 60000);
  struct Case {
    const char* name;
    std::vector<Heiro*> holes;
  };
  const auto field = [&](int n, bool withLarge) {
    std::vector<Heiro*> holes;
    for (int i = 0; i < n; ++i) {
      const int32_t x = at(rng), y = at(rng), s = (withLarge && i % 7 == 0) ? large(rng) : small(rng);
      holes.push_back(i % 2 ? Circle(x, y, s) : Rect(x, y, x + s, y + s / 2 + 1, kHeiroHole));
    }
    return holes;
  };
  std::vector<Case> cases{
      {"one hole", {Circle(500000, 500000, 1000)}},
      {"vias and pads", field(600, false)},
      {"holes of many sizes, some overlapping", field(300, true)},
      {"a hole nearly as large as the plane among small ones", field(200, false)},
      {"holes on the plane's corners and edges",
       {Rect(0, 0, 10, 10, kHeiroHole), Rect(kSize - 10, kSize - 10, kSize, kSize, kHeiroHole),
        Circle(kSize, 0, 20), Circle(0, kSize, 20), Rect(kSize / 2, kSize - 1, kSize / 2 + 1, kSize, kHeiroHole)}},
      {"one point-sized hole", {Rect(300, 300, 300, 300, kHeiroHole)}},
  };
  cases[3].holes.push_back(Rect(1000, 1000, kSize - 1000, kSize - 1000, kHeiroHole));
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    NuriPtr r(NuriAppend(nullptr, Rect(0, 0, kSize, kSize), kHeiroOutline));
    for (Heiro* h : c.holes) r.reset(NuriAppend(r.release(), h, kHeiroHole));
    ASSERT_TRUE(r);
    std::vector<Pt> probes = AroundBox((*r)[0]->box);
    for (int32_t k = 1; k < r->count; ++k) {
      const std::vector<Pt> around = AroundBox((*r)[k]->box);
      probes.insert(probes.end(), around.begin(), around.end());
      for (const Pt& p : Points((*r)[k])) probes.push_back(p);
    }
    std::uniform_int_distribution<int32_t> anywhere(-1000, kSize + 1000);
    for (int i = 0; i < 5000; ++i) probes.push_back({anywhere(rng), anywhere(rng)});
    const RegionSides sides(r.get());
    int differ = 0, inside = 0;
    for (const Pt& p : probes) {
      const int want = EveryContour(r.get(), p.x, p.y);
      inside += want > 0;
      if (sides(p.x, p.y) != want && ++differ <= 5) ADD_FAILURE() << p << " answered " << sides(p.x, p.y) << ", not " << want;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inside, 0) << "the probes reach inside the region";
  }
}

}  // namespace
