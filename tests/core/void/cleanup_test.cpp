#include "core/void/cleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/void/heiro_bool.h"
#include "core/void/void_owner.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using tolva::test::Geos;

Nuris* SetOf(Heiro* h) { return NurisAppendHeiro(nullptr, h); }
Heiro* First(Nuris* s) { return (*(*s)[0])[0]; }

TEST(ShortEdges, AnEdgeAsLongAsTheMinimumGoes) {
  // The 1345-unit edge (1000, 1000000)-(0, 1000900): N moves to where the
  // top edge's line meets the next edge.
  for (auto [minLen, want] : {std::pair{1345, 4}, std::pair{1344, 5}}) {
    LeakCheck leaks;
    Nuris* s = SetOf(Contour({{0, 0}, {1000000, 0}, {1000000, 1000000}, {1000, 1000000}, {0, 1000900}, {-100000, 0}}));
    EXPECT_EQ(NurisShortEdgeRemove(nullptr, nullptr, s, 0, minLen, -1), 0);
    EXPECT_EQ(First(s)->count, want + 1) << minLen;
    if (want == 4) {
      EXPECT_EQ(Points(First(s)),
                (std::vector<Pt>{{0, 0}, {1000000, 0}, {1000000, 1000000}, {-90, 1000000}, {-100000, 0}}));
    }
    NurisFree(s);
  }
  // Where neither extended edge meets the other edge itself, N takes the
  // middle of the short edge.
  Nuris* s = SetOf(Contour({{0, 0}, {100000, 0}, {100000, 100000}, {1000, 100000}, {0, 99000}}));
  NurisShortEdgeRemove(nullptr, nullptr, s, 0, 1414, -1);
  EXPECT_EQ(Points(First(s)), (std::vector<Pt>{{0, 0}, {100000, 0}, {100000, 100000}, {500, 99500}}));
  NurisFree(s);
}

TEST(ShortEdges, ARegionWithTooShortAnOutlineIsEmptied) {
  // Perimeter 400000 units: 4 mm.
  for (auto [minMm, emptied] : {std::pair{4.0, true}, std::pair{3.99999, false}}) {
    LeakCheck leaks;
    Nuri* r = Region({Rect(0, 0, 100000, 100000), Rect(10000, 10000, 20000, 20000)});
    Nuris* s = NurisAppend(nullptr, r);
    NurisShortEdgeRemove(nullptr, nullptr, s, 0, 0, minMm);
    ASSERT_EQ(s->count, 1);
    EXPECT_EQ((*s)[0]->count, emptied ? 0 : 2) << minMm;
    NurisFree(s);
  }
}

TEST(ShortEdges, ArcsSmallerThanAQuarterOfTheLineBecomeLines) {
  // Width 40002: halved twice, 10000.
  for (auto [radius, kind] : {std::pair{10000, kHeiroArcCcw}, std::pair{9999, kHeiroLine}}) {
    Nuris* s = SetOf(Contour({{radius, 0, kHeiroArcCcw, 0, 0, radius}, {-radius, 0}}));
    NurisShortEdgeRemove(nullptr, nullptr, s, 40002, 0, -1);
    EXPECT_EQ((*First(s))[0].kind, kind) << radius;
    NurisFree(s);
  }
}

TEST(ShortEdges, ShortEdgesNextToArcsMoveTheFollowingVertexOntoTheCircle) {
  // A line edge into a full-size arc, with a 100-unit step between them.
  Nuris* s = SetOf(Contour({{0, 0}, {100000, 0}, {100000, 100}, {100000, 50000, kHeiroArcCcw, 50000, 50000, 50000},
                            {0, 50000}}));
  NurisShortEdgeRemove(nullptr, nullptr, s, 0, 100, -1);
  EXPECT_EQ(Points(First(s)), (std::vector<Pt>{{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}}));
  EXPECT_EQ(Kinds(First(s)), (std::vector<int32_t>{kHeiroLine, kHeiroLine, kHeiroArcCcw, kHeiroLine}));
  NurisFree(s);
}

TEST(ShortEdges, ShortEdgesAfterArcsMoveTheFollowingVertexOntoTheArcsCircle) {
  // Arc-line: the lower half circle to (100000, 0), a 50-unit step up, then
  // a line on up: N lands where that line touches the circle.
  Nuris* s = SetOf(Contour({{0, 0, kHeiroArcCcw, 50000, 0, 50000}, {100000, 0}, {100000, 50}, {100000, 100000},
                            {0, 100000}}));
  NurisShortEdgeRemove(nullptr, nullptr, s, 0, 50, -1);
  EXPECT_EQ(Points(First(s)), (std::vector<Pt>{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}}));
  NurisFree(s);
  // Arc-arc: two half circles that touch, joined by a 30-unit step.
  s = SetOf(Contour({{0, 0, kHeiroArcCcw, 50000, 0, 50000},
                     {100000, 0},
                     {100000, 30, kHeiroArcCcw, 150000, 30, 50000},
                     {200000, 30},
                     {200000, 100000},
                     {0, 100000}}));
  NurisShortEdgeRemove(nullptr, nullptr, s, 0, 30, -1);
  ASSERT_EQ(First(s)->count, 5);
  EXPECT_EQ(Kinds(First(s)), (std::vector<int32_t>{kHeiroArcCcw, kHeiroArcCcw, kHeiroLine, kHeiroLine, kHeiroLine}));
  EXPECT_NEAR((*First(s))[1].x, 100000, 1);
  EXPECT_NEAR((*First(s))[1].y, 15, 2);
  NurisFree(s);
}

// The foot of a fill as the void command's clean-up met it on the seeded
// standard board: the bottom line rises by a round joint (radius 10000, 433
// units long) onto a clearance arc (radius 47540, 4118 long) whose top lies
// 54 units above the line, and comes down by another joint. Both joints are
// short; the line beyond the right one runs clear of the clearance's
// circle, so the arc-line repair finds no crossing and deletes the line's
// first vertex. The right joint must then end on its circle: kept as an arc
// it ran on to the line's far end, the outline lay open along the bottom,
// the inside test read points about it wrongly, and a cut across the bottom
// came back wrong (on the boards, as pieces overlapping each other, or the
// region was dropped).
TEST(ShortEdges, AnArcWhoseNextLineMissesTheCircleBeforeItEndsOnItsOwnCircle) {
  LeakCheck leaks;
  const auto foot = [] {
    return Contour({{0, 77918},
                    {22196, 77918, kHeiroArcCcw, 22196, 87918, 10000},
                    {22629, 77927, kHeiroArcCw, 24688, 30432, 47540},
                    {26747, 77927, kHeiroArcCcw, 27180, 87918, 10000},
                    {27180, 77918},
                    {380183, 77918},
                    {380183, 300000},
                    {0, 300000}});
  };
  Nuris* s = SetOf(foot());
  NurisShortEdgeRemove(nullptr, nullptr, s, 20000, 1000, -1);
  ASSERT_EQ(s->count, 1);
  Heiro* h = First(s);
  HeiroUpdateBox(h);  // as every later reader's copy does
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    if (!HeiroIsArc(v.kind)) continue;
    for (const HeiroVertex* end : {&v, &std::as_const(*h)[HeiroNext(h, i)]})
      EXPECT_NEAR(std::hypot(double(end->x) - v.cx, double(end->y) - v.cy), v.radius, 2)
          << "arc " << i << " end (" << end->x << "," << end->y << ")";
  }
  // The repairs move the outline by no more than the short edges' length.
  Geos g;
  NuriPtr before(NuriAppend(nullptr, foot(), kHeiroOutline));
  Geos::Geom now = g.Polygon((*s)[0]);
  ASSERT_TRUE(g.IsValid(now.get()));
  EXPECT_LT(g.Hausdorff(g.Polygon(before.get()).get(), now.get()), 433);
  // A clearance across the bottom line cuts one notch.
  Heiro* via = Circle(200000, 75000, 8000);
  NurisPtr cut(HeiroDifference(h, via));
  NuriPtr disc(NuriAppend(nullptr, via, kHeiroOutline));
  ASSERT_TRUE(cut);
  ASSERT_EQ(cut->count, 1);
  Geos::Geom want = g.Difference(now.get(), g.Polygon(disc.get()).get());
  Geos::Geom got = g.Polygon((*cut)[0]);
  EXPECT_TRUE(g.IsValid(got.get()));
  EXPECT_LT(g.SymDifferenceArea(want.get(), got.get()), 1e-6 * g.Area(want.get()));
  NurisFree(s);
}

TEST(ShortEdges, ClassesByTheNeighbouringEdges) {
  const int32_t L = kHeiroLine, A = kHeiroArcCcw;
  struct Case {
    std::vector<int32_t> kinds;
    int32_t k;
    int want;
  } cases[] = {{{L}, 0, 0},       {{A}, 0, 1},       {{L, L}, 0, 0},    {{L, A}, 1, 2},
               {{A, L}, 1, 3},    {{L, L, L}, 1, 4}, {{L, L, A}, 1, 5}, {{A, L, L}, 1, 6},
               {{A, L, A}, 1, 7}, {{}, 0, 0}};
  for (const Case& c : cases) {
    Heiro* h = MakeFmtHeiro(0, 1);
    for (int32_t kind : c.kinds) h = HeiroAppend(h, MakeHeiroVertex(0, 0, kind, 0, 0, 10));
    EXPECT_EQ(HeiroShortEdgeClass(h, c.k), c.want) << c.kinds.size() << " " << c.k;
    HeiroFree(h);
  }
}

TEST(VertexDeletion, EmptiedRecordsLeaveTheirContainers) {
  LeakCheck leaks;
  // The last vertex of the only contour of the only region: the set stays,
  // empty, and the caller still owns it.
  Nuris* s = SetOf(Contour({{0, 0}}));
  EXPECT_EQ(HeiroDeleteVertex(First(s), 0, (*s)[0], 0, s, 0), kEmptiedSet);
  EXPECT_EQ(s->count, 0);
  NurisFree(s);

  // An emptied outline takes its holes with it: no hole becomes an outline.
  Heiro* dot = Contour({{0, 0}});
  Nuri* r = Region({dot, Rect(1, 1, 2, 2)});
  s = NurisAppend(SetOf(Rect(0, 0, 5, 5)), r);
  EXPECT_EQ(HeiroDeleteVertex(dot, 0, r, 0, s, 1), kDeletedRegion);
  EXPECT_EQ(s->count, 1);

  // An emptied hole leaves its region.
  Heiro* hole = Contour({{1, 1}});
  (*s)[0] = NuriAppend((*s)[0], hole, kHeiroHole);
  EXPECT_EQ(HeiroDeleteVertex(hole, 0, (*s)[0], 1, s, 0), kDeletedContour);
  EXPECT_EQ((*s)[0]->count, 1);
  EXPECT_EQ(HeiroDeleteVertex(First(s), 0, (*s)[0], 0, s, 0), kDeletedVertex);
  NurisFree(s);
}

TEST(ShortEdges, ASetEmptiedByTheRemovalStaysTheCallers) {
  LeakCheck leaks;
  Nuris* s = SetOf(Contour({{0, 0, kHeiroArcCcw, 0, 5, 5}}));
  NurisShortEdgeRemove(nullptr, nullptr, s, 0, 100, -1);
  EXPECT_EQ(s->count, 0);
  NurisFree(s);
}

TEST(EdgeMerge, CollinearEdgesAndArcsOfOneCircleMerge) {
  Heiro* h = Contour({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 300}, {0, 300}});
  EXPECT_EQ(HeiroMergeEdges(nullptr, h), 1);
  EXPECT_EQ(Points(h), (std::vector<Pt>{{0, 0}, {300, 0}, {300, 300}, {0, 300}}));
  HeiroFree(h);

  Heiro* circle = Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {-1000, 0, kHeiroArcCcw, 0, 0, 1000}});
  HeiroMergeEdges(nullptr, circle);
  EXPECT_EQ(Points(circle), (std::vector<Pt>{{-1000, 0}}));
  HeiroFree(circle);
  Heiro* lone = Contour({{0, 0}});
  (*lone)[0].mark = 1;
  HeiroMergeEdges(nullptr, lone);
  EXPECT_EQ((*lone)[0].mark, 0);
  HeiroFree(lone);
}

TEST(EdgeMerge, TurnBacksLoseTheirTip) {
  struct Case {
    int32_t ny;  // N = (5000, ny): 0, 0.49 and 0.6 degrees off the way back
    std::vector<Pt> want;
  } cases[] = {
      {0, {{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}}},
      {43, {{0, 0}, {5000, 43}, {5000, 5000}, {0, 5000}}},
      {52, {{0, 0}, {10000, 0}, {5000, 52}, {5000, 5000}, {0, 5000}}},
  };
  for (const Case& c : cases) {
    Heiro* h = Contour({{0, 0}, {10000, 0}, {5000, c.ny}, {5000, 5000}, {0, 5000}});
    HeiroMergeEdges(nullptr, h);
    EXPECT_EQ(Points(h), c.want) << c.ny;
    HeiroFree(h);
  }
}

TEST(EdgeMerge, ArcsTurningBackOnTheirCircle) {
  // Back along the first arc: its tip goes and the first arc ends at N.
  Heiro* h = Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {0, 1000, kHeiroArcCw, 0, 0, 1000}, {707, 707}});
  HeiroMergeEdges(nullptr, h);
  EXPECT_EQ(Points(h), (std::vector<Pt>{{1000, 0}, {707, 707}}));
  EXPECT_EQ(Kinds(h), (std::vector<int32_t>{kHeiroArcCcw, kHeiroLine}));
  HeiroFree(h);
  // Back past the first arc's start: the vertex after the turn goes.
  h = Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {0, 1000, kHeiroArcCw, 0, 0, 1000}, {707, -707}});
  HeiroMergeEdges(nullptr, h);
  EXPECT_EQ(Points(h), (std::vector<Pt>{{1000, 0}, {0, 1000}}));
  HeiroFree(h);
}

TEST(IslandTouch, ATouchWithALineEdgeFails) {
  Nuri* r = Region({Rect(0, 0, 1000, 1000), Contour({{100, 100}, {200, 100}, {150, 150}, {200, 200}, {100, 200},
                                                        {150, 150}})});
  HeiroMarkShortEdges(nullptr, (*r)[1], 0);
  Nuris* s = NurisAppend(nullptr, r);
  EXPECT_EQ(NurisIslandTouchRepair(nullptr, nullptr, s, 20, 0), 0);
  NurisFree(s);
}

TEST(IslandTouch, ArcLobesAreOpenedAtTheirTouch) {
  // Two round lobes of one island meeting at (0, 0).
  auto island = [] {
    return Contour({{0, 0, kHeiroArcCcw, -1000, 0, 1000},
                    {-2000, 0, kHeiroArcCcw, -1000, 0, 1000},
                    {0, 0, kHeiroArcCw, 1000, 0, 1000},
                    {2000, 0, kHeiroArcCw, 1000, 0, 1000}},
                   kHeiroHole);
  };
  for (auto [gap, repaired] : {std::pair{0, true}, std::pair{100000, false}}) {
    LeakCheck leaks;
    Nuri* r = Region({Rect(-5000, -5000, 5000, 5000), island()});
    HeiroMarkShortEdges(nullptr, (*r)[1], 0);
    Nuris* s = NurisAppend(nullptr, r);
    EXPECT_EQ(NurisIslandTouchRepair(nullptr, nullptr, s, 200, gap), repaired ? 1 : 0);
    Heiro* h = (*r)[1];
    ASSERT_EQ(h->count, repaired ? 6 : 4);
    if (repaired) {
      EXPECT_EQ(h->role, kHeiroHole);
      // Each touch became a chord between two points 100 units from it.
      for (int32_t i : {0, 1, 3, 4}) EXPECT_NEAR(std::hypot((*h)[i].x, (*h)[i].y), 100, 2) << i;
      EXPECT_EQ((*h)[0].kind, kHeiroLine);
    }
    NurisFree(s);
  }
}

TEST(Simplicity, CrossingEdgesAreNotSimple) {
  Heiro* sq = Rect(0, 0, 10, 10);
  Heiro* bow = Contour({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  Heiro* disc = Circle(0, 0, 100);
  EXPECT_EQ(HeiroIsSimple(sq), 1);
  EXPECT_EQ(HeiroIsSimple(bow), 0);
  EXPECT_EQ(HeiroIsSimple(disc), 1);
  EXPECT_EQ(HeiroEdgeCrossCount(bow, 0, bow, 2), 1);
  Nuri* r = Region({sq, bow});
  EXPECT_EQ(NuriIsSimple(r), 0);
  Nuris* s = NurisAppend(nullptr, r);
  EXPECT_EQ(NurisIsSimple(s), 0);
  NurisFree(s);
  HeiroFree(disc);
}

}  // namespace
