#include "core/void/offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

constexpr double kPi = 3.141592653589794;

// A counterclockwise triangle whose corner at the origin is 20 degrees.
Heiro* Sharp() {
  return Contour({{0, 0}, {1000000, 0}, {int32_t(std::lround(1000000 * std::cos(20 * kPi / 180))),
                                         int32_t(std::lround(1000000 * std::sin(20 * kPi / 180)))}});
}

TEST(Offset, SquareGrowsByTheDistance) {
  LeakCheck leaks;
  Nuri* r = NuriOffset(nullptr, nullptr, Region({Rect(0, 0, 100000, 100000)}), 10000);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Points((*r)[0]),
            (std::vector<Pt>{{-10000, -10000}, {110000, -10000}, {110000, 110000}, {-10000, 110000}}));
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ((*(*r)[0])[i].mark, kOffsetDone);
  NuriFree(r);
}

TEST(Offset, ASharpCornerIsCutAtTheLimitOutwardAndMitredInward) {
  LeakCheck leaks;
  Nuri* out = NuriOffset(nullptr, nullptr, Region({Sharp()}), 10000);
  ASSERT_NE(out, nullptr);
  Heiro* h = (*out)[0];
  ASSERT_EQ(h->count, 4);
  // Both new vertices lie on the line 25005 units out along the corner's
  // outer bisector (at 190 degrees).
  double bx = std::cos(190 * kPi / 180), by = std::sin(190 * kPi / 180);
  for (int32_t i : {0, 1}) EXPECT_NEAR((*h)[i].x * bx + (*h)[i].y * by, 25005, 1.5) << i;
  EXPECT_EQ((*h)[0].mark, kOffsetInserted | kOffsetDone);
  EXPECT_EQ((*h)[1].mark, kOffsetDone | kOffsetJointEnd);
  NuriFree(out);

  Nuri* in = NuriOffset(nullptr, nullptr, Region({Sharp()}), -10000);
  ASSERT_NE(in, nullptr);
  ASSERT_EQ((*in)[0]->count, 3);
  EXPECT_NEAR((*(*in)[0])[0].x, 10000 / std::tan(10 * kPi / 180), 1);
  EXPECT_NEAR((*(*in)[0])[0].y, 10000, 1);
  NuriFree(in);
}

TEST(Offset, ANarrowRectangleShrunkTooFarVanishes) {
  LeakCheck leaks;
  EXPECT_EQ(NuriOffset(nullptr, nullptr, Region({Rect(0, 0, 1000, 100000)}), -600), nullptr);
  // Less than half the width leaves a thinner rectangle.
  Nuri* r = NuriOffset(nullptr, nullptr, Region({Rect(0, 0, 1000, 100000)}), -400);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Points((*r)[0]), (std::vector<Pt>{{400, 400}, {600, 400}, {600, 99600}, {400, 99600}}));
  NuriFree(r);
}

TEST(Offset, HolesMoveTheOtherWay) {
  LeakCheck leaks;
  Nuri* r = NuriOffset(nullptr, nullptr,
                       Region({Rect(0, 0, 1000000, 1000000), Rect(200000, 200000, 400000, 400000, kHeiroHole)}), 10000);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->count, 2);
  EXPECT_EQ(Points((*r)[1]),
            (std::vector<Pt>{{210000, 210000}, {390000, 210000}, {390000, 390000}, {210000, 390000}}));
  EXPECT_EQ((*r)[1]->role, kHeiroHole);
  EXPECT_EQ((*(*r)[0])[0].x, -10000);
  NuriFree(r);
  // A hole that closes up disappears; the region stays.
  r = NuriOffset(nullptr, nullptr, Region({Rect(0, 0, 1000000, 1000000), Rect(200000, 200000, 210000, 400000)}),
                 10000);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, 1);
  NuriFree(r);
}

TEST(Offset, FullCirclesScaleAboutTheirCentre) {
  struct Case {
    int32_t kind, radius, d, want;  // want 0: vanished
  } cases[] = {{kHeiroArcCcw, 50000, 10000, 60000}, {kHeiroArcCw, 50000, 10000, 40000},
               {kHeiroArcCcw, 50000, -10000, 40000}, {kHeiroArcCw, 10000, 10000, 0},
               {kHeiroArcCcw, 10000, -10000, 0}};
  for (const Case& c : cases) {
    LeakCheck leaks;
    Nuri* r = NuriOffset(nullptr, nullptr, Region({Circle(1000, 2000, c.radius, c.kind)}), c.d);
    if (!c.want) {
      EXPECT_EQ(r, nullptr) << c.radius;
      continue;
    }
    ASSERT_NE(r, nullptr);
    const HeiroVertex& v = (*(*r)[0])[0];
    EXPECT_EQ(v.radius, c.want);
    EXPECT_EQ((Pt{v.x, v.y}), (Pt{1000 + c.want, 2000}));
    NuriFree(r);
  }
}

TEST(Offset, ArcsStayConcentricAndMeetTheirLines) {
  // A stadium: two half circles joined by straight sides.
  Nuri* r = NuriOffset(nullptr, nullptr,
                       Region({Contour({{0, 0}, {100000, 0, kHeiroArcCcw, 100000, 50000, 50000}, {100000, 100000},
                                        {0, 100000, kHeiroArcCcw, 0, 50000, 50000}})}),
                       10000);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Points((*r)[0]), (std::vector<Pt>{{0, -10000}, {100000, -10000}, {100000, 110000}, {0, 110000}}));
  EXPECT_EQ((*(*r)[0])[1].radius, 60000);
  EXPECT_EQ((*(*r)[0])[3].radius, 60000);
  NuriFree(r);
}

TEST(Offset, TwoArcsMeetWhereTheirOffsetCirclesCross) {
  // A lens: the lower arc about (0, 60000) from (-80000, 0) to (80000, 0),
  // the upper one about (0, -60000) back.
  struct Case {
    int32_t d, x, r;
  } cases[] = {{10000, 92195, 110000}, {-10000, 67082, 90000}};
  for (const Case& c : cases) {
    Heiro* lens = Contour({{-80000, 0, kHeiroArcCcw, 0, 60000, 100000}, {80000, 0, kHeiroArcCcw, 0, -60000, 100000}});
    Nuri* r = NuriOffset(nullptr, nullptr, Region({lens}), c.d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Points((*r)[0]), (std::vector<Pt>{{-c.x, 0}, {c.x, 0}})) << c.d;
    EXPECT_EQ((*(*r)[0])[0].radius, c.r);
    EXPECT_EQ((*(*r)[0])[1].radius, c.r);
    NuriFree(r);
  }
}

TEST(Offset, NearlyStraightVerticesGo) {
  LeakCheck leaks;
  // Bends of 4e-6 radian, one across direction 0 and one at 90 degrees.
  for (Heiro* h : {Contour({{0, 0}, {500000, 1}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}}),
                   Contour({{0, 0}, {1000000, 0}, {1000001, 500000}, {1000000, 1000000}, {0, 1000000}})}) {
    Nuri* r = NuriOffset(nullptr, nullptr, Region({h}), 10000);
    ASSERT_NE(r, nullptr);
    // The surviving edge keeps its slight slant.
    std::vector<Pt> want{{-10000, -10000}, {1010000, -10000}, {1010000, 1010000}, {-10000, 1010000}};
    ASSERT_EQ((*r)[0]->count, 4);
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_NEAR((*(*r)[0])[i].x, want[i].x, 2);
      EXPECT_NEAR((*(*r)[0])[i].y, want[i].y, 2);
    }
    NuriFree(r);
  }
}

TEST(Offset, DistanceZeroLeavesTheRegionAlone) {
  Nuri* before = Region({Contour({{0, 0}, {100, 0}, {200, 0}, {200, 200}, {0, 200}})});
  EXPECT_EQ(NuriOffset(nullptr, nullptr, before, 0), before);
  EXPECT_EQ((*before)[0]->count, 5);
  NuriFree(before);
}

TEST(Offset, SetsLoseVanishedRegions) {
  LeakCheck leaks;
  Nuris* s = NurisAppendHeiro(nullptr, Rect(0, 0, 1000, 1000));
  s = NurisAppendHeiro(s, Rect(0, 0, 100000, 100000));
  s = NurisAppendHeiro(s, Rect(0, 0, 500, 500));
  ASSERT_EQ(NurisOffset(nullptr, nullptr, s, -600), s);
  ASSERT_EQ(s->count, 1);
  EXPECT_EQ((*(*(*s)[0])[0])[0].x, 600);
  EXPECT_EQ(NurisOffset(nullptr, nullptr, s, -60000), s);
  EXPECT_EQ(s->count, 0);
  NurisFree(s);
}

TEST(Offset, RunningOutOfMemoryFailsTheOffsetWithoutLeaks) {
  LeakCheck leaks;
  tolva::test::MsgBoxScript::AllowAll();
  for (long n = 0; n < 40; ++n) {
    Nuri* r = Region({Sharp(), Contour({{100000, 10000}, {200000, 10000}, {150000, 20000}}, kHeiroHole)});
    MemTestFailAfter(n);
    Nuri* moved = NuriOffset(nullptr, nullptr, r, 10000);
    MemTestFailAfter(-1);
    if (moved) {
      EXPECT_EQ((*moved)[0]->count, 4);
    }
    NuriFree(moved);
    // A set whose region fails is released and null, never returned short.
    Nuris* set = NurisAppendHeiro(nullptr, Sharp());
    set = NurisAppendHeiro(set, Rect(0, 0, 1000, 1000));
    MemTestFailAfter(n);
    Nuris* out = NurisOffset(nullptr, nullptr, set, 10000);
    MemTestFailAfter(-1);
    if (out) {
      EXPECT_EQ(out->count, 2);
    }
    NurisFree(out);
  }
}

TEST(Offset, EdgeHelpers) {
  FmtXY p = OffsetEdgePoint(0, 0, 1000, 0, 10, 1);
  EXPECT_EQ((Pt{p.x, p.y}), (Pt{0, -10}));
  p = OffsetEdgePoint(0, 0, 1000, 0, 10, 0);
  EXPECT_EQ((Pt{p.x, p.y}), (Pt{1000, -10}));
  p = OffsetEdgePoint(5, 5, 5, 5, 10, 1);
  EXPECT_EQ((Pt{p.x, p.y}), (Pt{5, 5}));
  double a, b, c;
  EXPECT_EQ(OffsetEdgeLine(0, 0, 1000, 0, 0, &a, &b, &c), 0);
  EXPECT_EQ(OffsetEdgeLine(0, 0, 1000, 0, 10, &a, &b, &c), 1);
  EXPECT_DOUBLE_EQ(a * 500 + b * -10 + c, 0);
  EXPECT_EQ(OffsetArcCircle(0, 0, 100, 1, 100, &a, &b, &c), 0);
  EXPECT_EQ(OffsetArcCircle(0, 0, 100, 0, 100, &a, &b, &c), 1);
  EXPECT_EQ(c, 200);
  p = OffsetArcPoint({100, 0}, {0, 0}, 100, 1, 150);
  EXPECT_EQ((Pt{p.x, p.y}), (Pt{100, 0}));
  p = OffsetArcPoint({100, 0}, {0, 0}, 100, 1, 50);
  EXPECT_EQ((Pt{p.x, p.y}), (Pt{50, 0}));
}

}  // namespace

namespace {

// A cut plane's piece where a clockwise arc runs on into its tangent line
// (a notch about a via, then the clearance band of a 45-degree track), grown
// back with round corners: the two offset curves touch, their crossings
// spread along the tangent, and the cut across the corner ran parallel to
// the line. The corner got a vertex at (0, 0) and the piece a spike to the
// origin over every track between (stored, the check read it as a short).
// The corner takes the common foot; every vertex lies within the distance
// of the box grown from.
TEST(Offset, AnArcRunningOnIntoItsTangentGrowsRoundToTheCommonFoot) {
  LeakCheck leaks;
  Nuris* s = NurisAppend(nullptr, ArcIntoItsTangent());
  const MinMaxRect from = (*(*s)[0])[0]->box;
  s = NurisGrowRound(nullptr, nullptr, s, 25000);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->count, 1);
  const Heiro* h = (*(*s)[0])[0];
  bool foot = false;
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    EXPECT_TRUE(v.x >= from.minx - 25001 && v.x <= from.maxx + 25001 && v.y >= from.miny - 25001 &&
                v.y <= from.maxy + 25001)
        << "vertex " << i << " at " << v.x << ", " << v.y;
    // Where the arc about (4600000, 3320000), shrunk to 32660, touches the
    // line moved 25000 out: 32660 from the centre toward (1, -1).
    foot = foot || (std::abs(v.x - 4623094) <= 1 && std::abs(v.y - 3296906) <= 1);
  }
  EXPECT_TRUE(foot);
  NurisFree(s);
}

}  // namespace
