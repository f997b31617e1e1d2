/*
 * Exercises union, difference and intersection of two contours, and the split at crossings and
 * vertex reversal beneath them. The parameterized tests run each case once with the plain switch
 * on and once with it off, expecting the same results from both. A result is a set of regions,
 * each with its outline first and holes after it; an empty set is a valid answer, while null means
 * the operation gave up. Inputs stay owned by the test, and the leak check covers whatever the
 * operations allocate.
 */
#include "core/void/heiro_bool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/void/bool_switch.h"
#include "core/void/void_owner.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

// Corners run counterclockwise from the lower left. Callers compare them as a permutation, since
// the vertex a result starts at is not part of what they check.
std::vector<Pt> Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The contour boolean ops on every path: plain and indexed.
class HeiroBool : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { VoidBoolSetPlain(GetParam()); }
  // The switch is global, so it is put back for tests outside this fixture.
  void TearDown() override { VoidBoolSetPlain(false); }
  // As a fixture member it outlives the test body, so the owners declared there have released
  // their contours before it is destroyed.
  LeakCheck leaks;
};

TEST_P(HeiroBool, OverlappingSquares) {
  HeiroPtr a(Rect(0, 0, 100000, 100000)), b(Rect(50000, 50000, 150000, 150000));
  NurisPtr u(HeiroUnion(a.get(), b.get()));
  ASSERT_EQ(u->count, 1);
  ASSERT_EQ((*u)[0]->count, 1);
  // Each square loses the corner lying within the other, (100000, 100000) of A and (50000, 50000)
  // of B, and the two crossings (100000, 50000) and (50000, 100000) join the six corners left,
  // which makes eight vertices.
  EXPECT_EQ(Points((*(*u)[0])[0]),
            (std::vector<Pt>{{0, 0}, {100000, 0}, {100000, 50000}, {150000, 50000}, {150000, 150000},
                             {50000, 150000}, {50000, 100000}, {0, 100000}}));
  NurisPtr d(HeiroDifference(a.get(), b.get()));
  ASSERT_EQ(d->count, 1);
  EXPECT_EQ(Points((*(*d)[0])[0]), (std::vector<Pt>{{0, 0}, {100000, 0}, {100000, 50000}, {50000, 50000},
                                                    {50000, 100000}, {0, 100000}}));
  NurisPtr x(HeiroIntersection(a.get(), b.get()));
  ASSERT_EQ(x->count, 1);
  std::vector<Pt> got = Points((*(*x)[0])[0]);
  std::vector<Pt> want = Square(50000, 50000, 100000, 100000);
  // The three-iterator is_permutation reads as many elements from want as got holds, so the size
  // must be settled first.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(std::is_permutation(got.begin(), got.end(), want.begin()));
  // Results carry fresh derived data and clear working words.
  const Heiro* c = (*(*d)[0])[0];
  EXPECT_EQ(c->box.minx, 0);
  EXPECT_EQ(c->box.maxy, 100000);
  for (int32_t i = 0; i < c->count; ++i) EXPECT_EQ((*c)[i].mark, 0);
}

TEST_P(HeiroBool, ApartOrTouchingSquaresStayTwo) {
  struct Case {
    int32_t gap;
  };
  // With gap 0 the squares share the whole edge x = 10000, and the union still keeps them as two
  // regions, A's first.
  for (Case c : {Case{0}, Case{3000}, Case{6000}}) {
    HeiroPtr a(Rect(0, 0, 10000, 10000)), b(Rect(10000 + c.gap, 0, 20000 + c.gap, 10000));
    NurisPtr u(HeiroUnion(a.get(), b.get()));
    ASSERT_EQ(u->count, 2) << c.gap;
    EXPECT_EQ((*(*u)[0])[0]->box.maxx, 10000) << c.gap;
    EXPECT_EQ((*(*u)[1])[0]->box.minx, 10000 + c.gap) << c.gap;
    // Touching or apart, they have nothing in common: an empty set.
    NurisPtr x(HeiroIntersection(a.get(), b.get()));
    // Null would mean a failure; having nothing in common is a success with no regions.
    ASSERT_NE(x, nullptr) << c.gap;
    EXPECT_EQ(x->count, 0) << c.gap;
  }
}

TEST_P(HeiroBool, ContainedContours) {
  HeiroPtr big(Rect(0, 0, 100000, 100000)), small(Rect(20000, 20000, 40000, 40000));
  // In the second pass both arguments are the same object, so the operations must also cope with
  // an input aliased to itself.
  for (const Heiro* a : {small.get(), big.get()}) {  // A within B, and A = B
    NurisPtr u(HeiroUnion(a, big.get()));
    ASSERT_EQ(u->count, 1);
    EXPECT_EQ(Points((*(*u)[0])[0]), Points(big.get()));
    NurisPtr d(HeiroDifference(a, big.get()));
    EXPECT_EQ(d->count, 0);
    NurisPtr x(HeiroIntersection(a, big.get()));
    ASSERT_EQ(x->count, 1);
    EXPECT_EQ(Points((*(*x)[0])[0]), Points(a));
  }
  NurisPtr d(HeiroDifference(big.get(), small.get()));
  ASSERT_EQ(d->count, 1);
  ASSERT_EQ((*d)[0]->count, 2);
  EXPECT_EQ((*(*d)[0])[0]->role, kHeiroOutline);
  EXPECT_EQ((*(*d)[0])[1]->role, kHeiroHole);
  EXPECT_EQ(Points((*(*d)[0])[1]), Points(small.get()));  // keeps its direction
  NurisPtr x(HeiroIntersection(big.get(), small.get()));
  ASSERT_EQ(x->count, 1);
  EXPECT_EQ(Points((*(*x)[0])[0]), Points(small.get()));
}

TEST_P(HeiroBool, UShapeAndBarEncloseAPocket) {
  // The U has a slot from x 10000 to 20000, open at the top above y 10000. The bar starts at y
  // 25000 and closes it, leaving the pocket (10000, 10000) to (20000, 25000) as a hole.
  HeiroPtr u(Contour({{0, 0}, {30000, 0}, {30000, 30000}, {20000, 30000}, {20000, 10000}, {10000, 10000},
                      {10000, 30000}, {0, 30000}}));
  HeiroPtr bar(Rect(-5000, 25000, 35000, 40000));
  NurisPtr s(HeiroUnion(u.get(), bar.get()));
  ASSERT_EQ(s->count, 1);
  const Nuri* r = (*s)[0];
  ASSERT_EQ(r->count, 2);
  EXPECT_EQ((*r)[0]->role, kHeiroOutline);
  EXPECT_EQ((*r)[0]->box.minx, -5000);
  EXPECT_EQ((*r)[0]->box.maxy, 40000);
  const Heiro* pocket = (*r)[1];
  EXPECT_EQ(pocket->role, kHeiroHole);
  std::vector<Pt> got = Points(pocket);
  std::vector<Pt> want = Square(10000, 10000, 20000, 25000);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(std::is_permutation(got.begin(), got.end(), want.begin()));
  // Turned to run counterclockwise like the outline: positive signed area.
  double area = 0;
  // The permutation check says nothing about direction, so the shoelace sum is taken too. It is
  // twice the signed area, here 2 * 10000 * 15000 = 300000000 when the pocket runs
  // counterclockwise.
  for (size_t i = 0; i < got.size(); ++i) {
    const Pt& p = got[i];
    const Pt& q = got[(i + 1) % got.size()];
    area += double(p.x) * q.y - double(q.x) * p.y;
  }
  EXPECT_GT(area, 0);
}

// Contours of n vertices on a circle (straight edges), the second shifted.
Heiro* Polygon(int n, int32_t cx, int32_t r) {
  // Appending to null starts the contour, and the pointer handed back replaces the old one each
  // time.
  Heiro* h = nullptr;
  for (int i = 0; i < n; ++i) {
    double t = 2 * 3.141592653589793 * i / n;
    h = HeiroAppend(h, MakeHeiroVertex(cx + int32_t(std::lround(r * std::cos(t))),
                                       int32_t(std::lround(r * std::sin(t))), kHeiroLine, 0, 0, 0));
  }
  HeiroUpdateBox(h);
  return h;
}

// The centres lie half a radius apart, so each polygon hides about 151 of its 360 degrees in the
// other (twice acos 0.25). Some 1740 vertices of each remain, near 3480 in the union, so the
// default limit has to allow a walk longer than either contour.
TEST_P(HeiroBool, StepLimitGrowsWithTheContoursAndStillStopsAWalk) {
  HeiroPtr a(Polygon(3000, 0, 10000000)), b(Polygon(3000, 5000000, 10000000));
  NurisPtr u(HeiroUnion(a.get(), b.get()));
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(u->count, 1);
  EXPECT_GT((*(*u)[0])[0]->count, 3000);
  // A limit of 100 is far below what these contours need, so each operation gives null rather than
  // a partial result. The limit is global; the checks up to the reset are non-fatal, so the reset
  // is reached even when one of them fails.
  VoidBoolSetStepLimit(100);
  EXPECT_EQ(HeiroUnion(a.get(), b.get()), nullptr);
  EXPECT_EQ(HeiroDifference(a.get(), b.get()), nullptr);
  EXPECT_EQ(HeiroIntersection(a.get(), b.get()), nullptr);
  VoidBoolSetStepLimit(0);
}

TEST_P(HeiroBool, MemoryFailureGivesNullAndReleasesEverything) {
  tolva::test::MsgBoxScript::AllowAll();
  HeiroPtr a(Rect(0, 0, 100000, 100000)), b(Rect(50000, 50000, 150000, 150000));
  // Moves the failing allocation one further on each round, to hit the operations at successive
  // stages. The inputs are built before the failure is armed, and it is disarmed before the result
  // is freed. The result itself is not checked, as it may be null or, once n passes the
  // allocations made, complete; the fixture's leak check is what judges each round.
  for (long n = 0; n < 40; ++n) {
    MemTestFailAfter(n);
    Nuris* s = HeiroUnion(a.get(), b.get());
    MemTestFailAfter(-1);
    NurisFree(s);
    MemTestFailAfter(n);
    s = HeiroDifference(a.get(), b.get());
    MemTestFailAfter(-1);
    NurisFree(s);
  }
}

// Edges whose ends lie far from B may still pass through it or touch it at
// their midpoints: an arc bulging up to B, a long line across it.
TEST_P(HeiroBool, AnyPointIsSeesMidpointsOfEdgesWhoseEndsLieFar) {
  // Half disc on the chord (1000, 0)-(-1000, 0), its arc through (0, 1000).
  HeiroPtr bulge(Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {-1000, 0}}));
  // The bottom edge runs from (-1000, 1000) to (1000, 1000), so its midpoint (0, 1000) is also the
  // top of the bulge's arc.
  HeiroPtr across(Rect(-1000, 1000, 1000, 2000));
  struct Case {
    const char* what;
    // Borrowed from bulge or across, which are declared before the cases and so outlive them,
    // while b is owned by the case.
    const Heiro* a;
    HeiroPtr b;
    int inside, onEdge;
  };
  Case cases[] = {
      {"arc midpoint inside", bulge.get(), HeiroPtr(Rect(-100, 900, 100, 1100)), 1, 0},
      {"arc midpoint on the edge", bulge.get(), HeiroPtr(Rect(-100, 1000, 100, 1200)), 0, 1},
      {"line midpoint inside", across.get(), HeiroPtr(Rect(-100, 900, 100, 1100)), 1, 0},
      {"far", bulge.get(), HeiroPtr(Rect(5000, 5000, 5100, 5100)), 0, 0},
  };
  for (const Case& c : cases) {
    // The last argument uses the codes of HeiroPointInside: 1 inside, 0 on the edge, -1 outside.
    // The small rects hold (0, 1000) inside or on their bottom edge, and every case also has
    // vertices far outside, so -1 is always found.
    EXPECT_EQ(HeiroAnyPointIs(c.a, c.b.get(), 1), c.inside) << c.what;
    EXPECT_EQ(HeiroAnyPointIs(c.a, c.b.get(), 0), c.onEdge) << c.what;
    EXPECT_EQ(HeiroAnyPointIs(c.a, c.b.get(), -1), 1) << c.what;
  }
}

// True selects the plain path, false the indexed one.
INSTANTIATE_TEST_SUITE_P(Paths, HeiroBool, ::testing::Values(true, false));

TEST(HeiroSplit, CrossingsBecomeMarkedVerticesInBoth) {
  LeakCheck leaks;
  Heiro* a = Rect(0, 0, 100, 100);
  Heiro* b = Rect(50, 50, 150, 150);
  // The split takes the addresses of the pointers, so a and b must be read again afterwards. Its
  // result tells whether common points were found, not how many: two crossings here give 1.
  ASSERT_EQ(HeiroSplitAtCrossings(&a, &b), 1);
  EXPECT_EQ(Points(a), (std::vector<Pt>{{0, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}}));
  EXPECT_EQ((*a)[2].split, 1);
  EXPECT_EQ((*a)[2].mark, 1);
  // The lookup has a tolerance: 3 units from the crossing (100, 50) still finds it, 6 units does
  // not. In b it follows the corner (50, 50), hence index 1.
  EXPECT_EQ(HeiroFindVertex(b, FmtXY{103, 50}), 1);
  EXPECT_EQ(HeiroFindVertex(b, FmtXY{106, 50}), -1);
  Heiro* far = Rect(1000, 1000, 1100, 1100);
  EXPECT_EQ(HeiroSplitAtCrossings(&a, &far), 0);
  HeiroFree(a);
  HeiroFree(b);
  HeiroFree(far);
}

TEST(HeiroSplit, ArcIsSplitIntoTwoArcsOfItsCircle) {
  LeakCheck leaks;
  Heiro* c = Circle(0, 0, 1000);
  Heiro* bar = Rect(-2000, -100, 2000, 100);
  ASSERT_EQ(HeiroSplitAtCrossings(&c, &bar), 1);
  // The bar's sides y = 100 and y = -100 meet the circle near x = 995 and x = -995, all well away
  // from the start vertex (1000, 0), so no crossing merges with it.
  EXPECT_EQ(c->count, 5);  // its own vertex and the four crossings
  for (int32_t i = 0; i < c->count; ++i) {
    EXPECT_EQ((*c)[i].kind, kHeiroArcCcw);
    EXPECT_EQ((*c)[i].radius, 1000);
  }
  HeiroFree(c);
  HeiroFree(bar);
}

// A vertex holds the shape of the edge leaving it, so walking backwards it needs the edge that
// arrives. Vertex 1 keeps its place (0, 20) but takes vertex 0's arc with the turn flipped to
// clockwise; vertex 0 wraps round to the last edge, a line.
TEST(HeiroSplit, ReversedVertexTakesThePreviousEdge) {
  HeiroPtr h(Contour({{0, 0, kHeiroArcCcw, 0, 10, 10}, {0, 20}, {-30, 20}}));
  HeiroVertex v = HeiroReversedVertex(h.get(), 1);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 20);
  EXPECT_EQ(v.kind, kHeiroArcCw);
  EXPECT_EQ(v.cy, 10);
  EXPECT_EQ(v.radius, 10);
  EXPECT_EQ(HeiroReversedVertex(h.get(), 0).kind, kHeiroLine);
}

}  // namespace
