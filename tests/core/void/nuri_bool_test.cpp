#include "core/void/nuri_bool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/void/bool_switch.h"
#include "core/void/point_inside.h"
#include "core/void/void_owner.h"
#include "tests/core/void/data/region_file.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

Nuris* SetOf(std::initializer_list<Nuri*> regions) {
  Nuris* s = NurisAppend(nullptr, nullptr);
  for (Nuri* r : regions) s = NurisAppend(s, r);
  return s;
}

using BoxT = std::array<int32_t, 4>;
BoxT Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return BoxT{x0, y0, x1, y1}; }
BoxT Box(const MinMaxRect& b) { return BoxT{b.minx, b.miny, b.maxx, b.maxy}; }

// The box of each region's outline, in order.
std::vector<BoxT> Outlines(const Nuris* s) {
  std::vector<BoxT> out;
  for (int32_t k = 0; k < s->count; ++k) out.push_back(Box((*(*s)[k])[0]->box));
  return out;
}

class NuriBool : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { VoidBoolSetPlain(GetParam()); }
  void TearDown() override { VoidBoolSetPlain(false); }
  LeakCheck leaks;
};

TEST_P(NuriBool, EmptySets) {
  NuriPtr r(Region({Rect(0, 0, 1000, 1000)}));
  int32_t failures = 0;
  NurisPtr u(NurisUnion(SetOf({}), r.get(), &failures));
  ASSERT_EQ(u->count, 1);
  EXPECT_NE((*u)[0], r.get());
  EXPECT_EQ(Points((*(*u)[0])[0]), Points((*r)[0]));
  NurisPtr d(NurisDifference(SetOf({}), r.get(), &failures));
  EXPECT_EQ(d->count, 0);
  EXPECT_EQ(failures, 0);
}

TEST_P(NuriBool, UnionKeepsTheOrderOfRegionsThatDoNotMerge) {
  // A far region comes last.
  NuriPtr far(Region({Rect(900000, 0, 910000, 10000)}));
  NurisPtr s(NurisUnion(SetOf({Region({Rect(0, 0, 10000, 10000)}), Region({Rect(100000, 0, 110000, 10000)})}),
                        far.get()));
  EXPECT_EQ(Outlines(s.get()), (std::vector<BoxT>{Box(0, 0, 10000, 10000), Box(100000, 0, 110000, 10000),
                                                         Box(900000, 0, 910000, 10000)}));
  // A bridge of the first and the third: the second, then one merged region.
  NuriPtr bridge(Region({Rect(5000, 20000, 205000, 30000)}));
  NurisPtr t(NurisUnion(SetOf({Region({Rect(0, 0, 10000, 25000)}), Region({Rect(100000, 0, 110000, 10000)}),
                               Region({Rect(200000, 0, 210000, 25000)})}),
                        bridge.get()));
  EXPECT_EQ(Outlines(t.get()),
            (std::vector<BoxT>{Box(100000, 0, 110000, 10000), Box(0, 0, 210000, 30000)}));
  // T1 is visited before R merges with T2, so it stays apart.
  NuriPtr r(Region({Rect(15000, 0, 25000, 10000)}));
  NurisPtr v(NurisUnion(SetOf({Region({Rect(0, 0, 10000, 10000)}), Region({Rect(8000, 0, 18000, 10000)})}),
                        r.get()));
  EXPECT_EQ(Outlines(v.get()), (std::vector<BoxT>{Box(0, 0, 10000, 10000), Box(8000, 0, 25000, 10000)}));
}

TEST_P(NuriBool, DifferenceCutsAndMergesHoles) {
  // A square out of the middle: one hole.
  NuriPtr cut(Region({Rect(40000, 40000, 60000, 60000)}));
  NurisPtr s(NurisDifference(SetOf({Region({Rect(0, 0, 100000, 100000)})}), cut.get()));
  ASSERT_EQ(s->count, 1);
  ASSERT_EQ((*s)[0]->count, 2);
  EXPECT_EQ((*(*s)[0])[1]->role, kHeiroHole);
  EXPECT_EQ(Points((*(*s)[0])[1]), Points((*cut)[0]));
  // A cut over that hole merges with it.
  NuriPtr over(Region({Rect(50000, 50000, 70000, 70000)}));
  s.reset(NurisDifference(s.release(), over.get()));
  ASSERT_EQ(s->count, 1);
  ASSERT_EQ((*s)[0]->count, 2);
  EXPECT_EQ(Box((*(*s)[0])[1]->box), Box(40000, 40000, 70000, 70000));
  EXPECT_EQ((*(*s)[0])[1]->count, 8);
  // A region inside the hole changes nothing; a covering one removes it.
  NuriPtr inHole(Region({Rect(42000, 42000, 48000, 48000)}));
  s.reset(NurisDifference(s.release(), inHole.get()));
  ASSERT_EQ(s->count, 1);
  EXPECT_EQ((*s)[0]->count, 2);
  EXPECT_EQ(Box((*(*s)[0])[0]->box), Box(0, 0, 100000, 100000));
  NuriPtr cover(Region({Rect(-1000, -1000, 101000, 101000)}));
  s.reset(NurisDifference(s.release(), cover.get()));
  EXPECT_EQ(s->count, 0);
}

TEST_P(NuriBool, RegionInsideAHoleOfTheCutStaysWhole) {
  NuriPtr a(Region({Rect(40000, 40000, 60000, 60000)}));
  NuriPtr b(Region({Rect(0, 0, 100000, 100000), Rect(30000, 30000, 70000, 70000, kHeiroHole)}));
  NurisPtr d(NuriDifference(a.get(), b.get()));
  ASSERT_EQ(d->count, 1);
  EXPECT_EQ(Points((*(*d)[0])[0]), Points((*a)[0]));
}

TEST_P(NuriBool, OtherOperatorsLeaveTheSetAlone) {
  NurisPtr s(SetOf({Region({Rect(0, 0, 10000, 10000)})}));
  NuriPtr r(Region({Rect(5000, 5000, 20000, 20000)}));
  HeiroPtr h(Rect(5000, 5000, 20000, 20000));
  EXPECT_EQ(NurisOpNuri(s.get(), '*', r.get()), nullptr);
  EXPECT_EQ(NurisOpHeiro(s.get(), '*', h.get()), nullptr);
  ASSERT_EQ(s->count, 1);
  EXPECT_EQ(Box((*(*s)[0])[0]->box), Box(0, 0, 10000, 10000));
  s.reset(NurisOpHeiro(s.release(), '+', h.get()));
  ASSERT_EQ(s->count, 1);
  EXPECT_EQ(Box((*(*s)[0])[0]->box), Box(0, 0, 20000, 20000));
}

TEST_P(NuriBool, FailedCutReturnsTheSetAndCountsIt) {
  NurisPtr s(SetOf({Region({Rect(0, 0, 100000, 100000)})}));
  NuriPtr cut(Region({Rect(50000, 50000, 150000, 150000)}));
  int32_t failures = 0;
  VoidBoolSetStepLimit(2);
  Nuris* same = NurisDifference(s.get(), cut.get(), &failures);
  EXPECT_EQ(same, s.get());
  EXPECT_EQ(failures, 1);
  same = NurisUnion(s.get(), cut.get(), &failures);
  EXPECT_EQ(same, s.get());
  EXPECT_EQ(failures, 2);
  VoidBoolSetStepLimit(0);
  EXPECT_EQ((*(*s)[0])[0]->count, 4);
}

// A region lying in a hole of the other comes back whole with its holes,
// and its holes do not become holes of the merged outline.
TEST_P(NuriBool, UnionWithARegionInAHoleKeepsItsHoles) {
  NuriPtr a(Region({Rect(0, 0, 100000, 100000), Rect(20000, 20000, 80000, 80000, kHeiroHole)}));
  NuriPtr b(Region({Rect(30000, 30000, 70000, 70000), Rect(40000, 40000, 60000, 60000, kHeiroHole)}));
  for (bool swap : {false, true}) {
    NurisPtr u(swap ? NuriUnion(b.get(), a.get()) : NuriUnion(a.get(), b.get()));
    ASSERT_EQ(u->count, 2) << swap;
    const Nuri* outer = (*u)[0];
    const Nuri* inner = (*u)[1];
    ASSERT_EQ(outer->count, 2) << swap;
    EXPECT_EQ(Box((*outer)[1]->box), Box(20000, 20000, 80000, 80000));
    ASSERT_EQ(inner->count, 2) << swap;
    EXPECT_EQ(Box((*inner)[0]->box), Box(30000, 30000, 70000, 70000));
    EXPECT_EQ(Box((*inner)[1]->box), Box(40000, 40000, 60000, 60000));
  }
}

// The cut and a U-shaped hole close a pocket of copper; a hole inside that
// pocket stays a hole of the island, whichever order the holes come in and
// whether the cut splits the region or not.
TEST_P(NuriBool, HoleInsideAnIslandSurvives) {
  for (bool splitting : {false, true}) {
    for (bool pocketHoleFirst : {false, true}) {
      auto u = [] {
        return Contour({{20000, 10000}, {80000, 10000}, {80000, 50000}, {60000, 50000}, {60000, 30000},
                        {40000, 30000}, {40000, 50000}, {20000, 50000}},
                       kHeiroHole);
      };
      auto inPocket = [] { return Rect(45000, 35000, 55000, 40000, kHeiroHole); };
      Heiro* outline = Rect(0, 0, 100000, 100000);
      Nuri* r = pocketHoleFirst ? Region({outline, inPocket(), u()}) : Region({outline, u(), inPocket()});
      NuriPtr region(r);
      HeiroPtr cut(splitting ? Rect(-10000, 45000, 110000, 55000) : Rect(10000, 45000, 90000, 55000));
      NurisPtr q(NuriSubtractHole(region.get(), cut.get()));
      ASSERT_NE(q, nullptr);
      ASSERT_EQ(q->count, splitting ? 3 : 2) << splitting << pocketHoleFirst;
      const Nuri* island = (*q)[q->count - 1];
      ASSERT_EQ(island->count, 2) << splitting << pocketHoleFirst;
      EXPECT_EQ((*island)[1]->role, kHeiroHole);
      EXPECT_EQ(Box((*island)[0]->box), Box(40000, 30000, 60000, 45000));
      EXPECT_EQ(Box((*island)[1]->box), Box(45000, 35000, 55000, 40000));
    }
  }
}

// Where a point lies to the set: 1 inside a region, 0 on a boundary (the
// inside test's 5 units), -1 outside every region.
int InSet(int32_t x, int32_t y, const Nuris* s) {
  int best = -1;
  for (int32_t i = 0; i < s->count; ++i) {
    const Nuri* r = (*s)[i];
    int at = HeiroPointInside(x, y, (*r)[0]);
    for (int32_t k = 1; at > 0 && k < r->count; ++k) at = -HeiroPointInside(x, y, (*r)[k]);
    best = std::max(best, at);
  }
  return best;
}

// A grown outline of the large crossed board and the band of one of its
// edges, whose end cap lies on nearly the circle of one of the outline's
// arcs, their centres 7 units apart: the union came back as the outline
// alone, a band 5.5 mm long left out, and counted no failure (a grow-back
// in turn stored less copper than it drew). The union holds the band, or
// counts its failure and leaves the set as it was.
TEST_P(NuriBool, AUnionHoldsTheBandOrCountsItsFailure) {
  int32_t half = 0;
  NuriPtr outline(RegionOfFile(DataFile("grown_outline_cap_on_an_arc.txt"), &half));
  ASSERT_NE(outline, nullptr);
  const int32_t x = 42592500, y0 = 44922409, y1 = 45477591;
  NuriPtr band(Region({Contour({{x - half, y0, kHeiroArcCcw, x, y0, half},
                                {x + half, y0},
                                {x + half, y1, kHeiroArcCcw, x, y1, half},
                                {x - half, y1}})}));
  int32_t failures = 0;
  NurisPtr u(NurisUnion(SetOf({NuriDup(outline.get())}), band.get(), &failures));
  ASSERT_NE(u, nullptr);
  if (failures > 0) {
    ASSERT_EQ(u->count, 1);
    EXPECT_EQ(Points((*(*u)[0])[0]), Points((*outline)[0]));
    return;
  }
  const Heiro* b = (*band)[0];
  for (int32_t i = 0; i < b->count; ++i) {
    const FmtXY m = HeiroEdgeMidPoint(b, i);
    EXPECT_GE(InSet((*b)[i].x, (*b)[i].y, u.get()), 0) << "vertex " << i;
    EXPECT_GE(InSet(m.x, m.y, u.get()), 0) << "edge " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, NuriBool, ::testing::Values(true, false));

// Hole orders of the plain path: every cut puts the holes it passes in front
// of the ones it keeps, so their order turns with each cut.
TEST(NuriBoolPlain, HoleOrderTurnsWithEachCut) {
  LeakCheck leaks;
  VoidBoolSetPlain(true);
  NuriPtr t(Region({Rect(0, 0, 100000, 100000), Rect(10000, 10000, 20000, 20000, kHeiroHole),
                    Rect(30000, 10000, 40000, 20000, kHeiroHole), Rect(50000, 10000, 60000, 20000, kHeiroHole)}));
  HeiroPtr b(Rect(40000, 60000, 60000, 80000));
  NurisPtr s(NurisOpHeiro(SetOf({NuriDup(t.get())}), '-', b.get()));
  ASSERT_EQ(s->count, 1);
  std::vector<BoxT> holes;
  for (int32_t k = 1; k < (*s)[0]->count; ++k) holes.push_back(Box((*(*s)[0])[k]->box));
  EXPECT_EQ(holes, (std::vector<BoxT>{Box(50000, 10000, 60000, 20000), Box(30000, 10000, 40000, 20000),
                                             Box(10000, 10000, 20000, 20000), Box(40000, 60000, 60000, 80000)}));
  HeiroPtr miss(Rect(500000, 0, 510000, 10000));
  NurisPtr m(NurisOpHeiro(SetOf({NuriDup(t.get())}), '-', miss.get()));
  holes.clear();
  for (int32_t k = 1; k < (*m)[0]->count; ++k) holes.push_back(Box((*(*m)[0])[k]->box));
  EXPECT_EQ(holes, (std::vector<BoxT>{Box(50000, 10000, 60000, 20000), Box(30000, 10000, 40000, 20000),
                                             Box(10000, 10000, 20000, 20000)}));
  VoidBoolSetPlain(false);
}

}  // namespace
