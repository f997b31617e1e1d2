// The indexed path of the booleans against the plain one on a fill that is
// cut the way the voids cut it: antipads (some within reach of each other,
// some touching), trace bands reaching in from outside and through antipads,
// a band splitting the fill, a cut covering holes, a cut inside a hole; and
// unions of pads into a set.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/void/bool_switch.h"
#include "core/void/cleanup.h"
#include "core/void/clearance_shape.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool.h"
#include "core/void/nuris_book.h"
#include "core/void/nuris_join_book.h"
#include "core/void/void_owner.h"
#include "tests/core/void/bool_compare.h"
#include "tests/core/void/random_contour.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

std::vector<HeiroPtr> Cuts() {
  std::vector<HeiroPtr> cuts;
  for (int gx = 0; gx < 10; ++gx)
    for (int gy = 0; gy < 8; ++gy) cuts.emplace_back(CircleHeiro(nullptr, 0, 500000 + gx * 100000, 500000 + gy * 100000, 30000));
  for (int k = 0; k < 4; ++k) cuts.emplace_back(CircleHeiro(nullptr, 0, 2000000 + k * 62000, 500000, 30000));
  for (int k = 0; k < 3; ++k) cuts.emplace_back(CircleHeiro(nullptr, 0, 2000000 + k * 60000, 700000, 30000));
  cuts.emplace_back(Rect(2100000, 1000000, 2200000, 1100000));
  cuts.emplace_back(Rect(2200000, 1100000, 2300000, 1200000));  // touches the last at a corner
  for (int k = 0; k < 6; ++k)
    cuts.emplace_back(LineBandShape(nullptr, 0, -200000, 450000 + k * 100000, 300000, 450000 + k * 100000, 20000,
                                    k % 2 ? kBandSquareEnds : kBandRoundEnds));
  cuts.emplace_back(LineBandShape(nullptr, 0, -200000, 500000, 750000, 500000, 20000, kBandRoundEnds));
  cuts.emplace_back(LineBandShape(nullptr, 0, 3200000, 800000, 1400000, 800000, 20000, kBandRoundEnds));
  cuts.emplace_back(Rect(900000, 900000, 1250000, 1250000));  // covers four antipads
  cuts.emplace_back(CircleHeiro(nullptr, 0, 1000000, 1000000, 10000));  // inside that cut
  cuts.emplace_back(LineBandShape(nullptr, 0, -100000, 1500000, 3100000, 1500000, 40000, kBandRoundEnds));
  for (int k = 0; k < 5; ++k) cuts.emplace_back(CircleHeiro(nullptr, 0, 600000 + k * 200000, 2000000, 30000));
  return cuts;
}

TEST(BoolPaths, CutsOfAFillAgree) {
  LeakCheck leaks;
  std::vector<HeiroPtr> cuts = Cuts();
  NurisPtr s(NurisAppendHeiro(nullptr, Rect(0, 0, 3000000, 3000000)));
  for (size_t k = 0; k < cuts.size(); ++k) {
    int32_t plainFailures = 0, fastFailures = 0;
    VoidBoolSetPlain(true);
    NurisPtr plain(NurisOpHeiro(NurisDup(s.get()), '-', cuts[k].get(), &plainFailures));
    VoidBoolSetPlain(false);
    NurisPtr fast(NurisOpHeiro(NurisDup(s.get()), '-', cuts[k].get(), &fastFailures));
    ASSERT_TRUE(SameSet(plain.get(), fast.get())) << "cut " << k;
    EXPECT_EQ(plainFailures, fastFailures) << "cut " << k;
    s = std::move(plain);
  }
  EXPECT_EQ(s->count, 2);  // the last band split the fill
}

// The contours a walk collects are the records a copy of the walk would be,
// down to the words SameSet leaves out, on every path.
::testing::AssertionResult SameHeads(const Nuris* a, const Nuris* b) {
  for (int32_t k = 0; k < a->count && k < b->count; ++k)
    for (int32_t c = 0; c < (*a)[k]->count && c < (*b)[k]->count; ++c) {
      const Heiro* ha = (*(*a)[k])[c];
      const Heiro* hb = (*(*b)[k])[c];
      if (ha->capacity != hb->capacity || ha->scratch != hb->scratch || ha->settled != hb->settled ||
          ha->derived != hb->derived)
        return ::testing::AssertionFailure() << "region " << k << " contour " << c << " head words differ: capacity "
                                             << ha->capacity << "/" << hb->capacity << ", scratch " << ha->scratch
                                             << "/" << hb->scratch << ", settled " << ha->settled << "/"
                                             << hb->settled << ", derived " << ha->derived << "/" << hb->derived;
    }
  return ::testing::AssertionSuccess();
}

struct OperandPair {
  std::string what;
  HeiroPtr a, b;
};

Nuris* Op(char op, const Heiro* a, const Heiro* b) {
  return op == '+' ? HeiroUnion(a, b) : op == '-' ? HeiroDifference(a, b) : HeiroIntersection(a, b);
}

// N straight edges between points on a circle, the first TURN of a step past
// the x axis.
Heiro* Polygon(int n, int32_t cx, int32_t cy, int32_t r, double turn) {
  Heiro* h = nullptr;
  for (int i = 0; i < n; ++i) {
    double t = 2 * 3.141592653589793 * (i + turn) / n;
    h = HeiroAppend(h, MakeHeiroVertex(cx + int32_t(std::lround(r * std::cos(t))), cy + int32_t(std::lround(r * std::sin(t))),
                                       kHeiroLine, 0, 0, 0));
  }
  HeiroUpdateBox(h);
  return h;
}

TEST(BoolPaths, WalkedContoursKeepTheHeadsOfCopies) {
  LeakCheck leaks;
  // Pads of a 3 x 3 field joined one by one to the outline so far (the
  // middle closes a pocket), then a band across the field cut out.
  std::vector<HeiroPtr> pads;
  for (int k = 0; k < 9; ++k) pads.emplace_back(CircleHeiro(nullptr, 0, 100000 + (k % 3) * 50000, 100000 + (k / 3) * 50000, 30000));
  HeiroPtr band(LineBandShape(nullptr, 0, 0, 150000, 300000, 150000, 10000, kBandRoundEnds));
  HeiroPtr outline(HeiroDup(pads[0].get()));
  for (size_t k = 1; k <= pads.size(); ++k) {
    const Heiro* other = k < pads.size() ? pads[k].get() : band.get();
    auto run = [&] { return k < pads.size() ? HeiroUnion(outline.get(), other) : HeiroDifference(outline.get(), other); };
    VoidBoolSetPlain(true);
    NurisPtr plain(run());
    VoidBoolSetPlain(false);
    NurisPtr fast(run());
    ASSERT_TRUE(plain && fast);
    ASSERT_TRUE(SameSet(plain.get(), fast.get())) << "step " << k;
    ASSERT_TRUE(SameHeads(plain.get(), fast.get())) << "step " << k;
    ASSERT_GE(plain->count, 1);
    outline.reset(HeiroDup((*(*plain)[0])[0]));
  }
  // A vertex of A within 5 units of where B's edge crosses it: the walk goes
  // from A's vertex before it to B's crossing point, not to A's next vertex.
  // Then a corner of B just beyond A's box, near A's corner.
  struct Pair {
    HeiroPtr a, b;
  };
  Pair pairs[] = {
      {HeiroPtr(Contour({{0, 0}, {100, 0}, {100, 52}, {100, 100}, {0, 100}})), HeiroPtr(Rect(50, 50, 150, 150))},
      {HeiroPtr(Rect(0, 0, 100, 100)), HeiroPtr(Rect(50, 50, 103, 102))},
  };
  for (const Pair& pair : pairs)
    for (char op : {'+', '-', '*'}) {
      const Heiro* a = pair.a.get();
      const Heiro* b = pair.b.get();
      auto run = [&] {
        return op == '+' ? HeiroUnion(a, b) : op == '-' ? HeiroDifference(a, b) : HeiroIntersection(a, b);
      };
      VoidBoolSetPlain(true);
      NurisPtr plain(run());
      VoidBoolSetPlain(false);
      NurisPtr fast(run());
      ASSERT_TRUE(plain && fast) << op;
      EXPECT_TRUE(SameSet(plain.get(), fast.get())) << op;
      EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << op;
    }
}

// Unions and cuts crossing nothing hand their split copies over instead of
// copying them again: the results are the copies the plain path makes, heads
// included.
TEST(BoolPaths, OperandsCrossingNothingGiveTheCopiesThePlainPathGives) {
  LeakCheck leaks;

  // A U: its notch is inside its box but outside it.
  auto u = [] { return Contour({{0, 0}, {3000, 0}, {3000, 3000}, {2000, 3000}, {2000, 1000}, {1000, 1000}, {1000, 3000}, {0, 3000}}); };
  OperandPair cases[] = {
      {"hole well inside", HeiroPtr(Rect(0, 0, 100000, 100000)), HeiroPtr(CircleHeiro(nullptr, 0, 50000, 50000, 3000))},
      {"hole near an edge", HeiroPtr(Rect(0, 0, 100000, 100000)), HeiroPtr(CircleHeiro(nullptr, 0, 50000, 3010, 3000))},
      {"cut in the notch", HeiroPtr(u()), HeiroPtr(CircleHeiro(nullptr, 0, 1500, 2000, 300))},
      {"cut touching the notch", HeiroPtr(u()), HeiroPtr(Rect(1000, 1500, 2000, 2500))},
      {"cut across an edge", HeiroPtr(Rect(0, 0, 100000, 100000)), HeiroPtr(CircleHeiro(nullptr, 0, 50000, 0, 3000))},
      {"region inside the cut", HeiroPtr(Rect(0, 0, 1000, 1000)), HeiroPtr(CircleHeiro(nullptr, 0, 500, 500, 3000))},
  };
  for (const OperandPair& c : cases)
    for (char op : {'+', '-'}) {
      auto run = [&] { return op == '+' ? HeiroUnion(c.a.get(), c.b.get()) : HeiroDifference(c.a.get(), c.b.get()); };
      VoidBoolSetPlain(true);
      NurisPtr plain(run());
      VoidBoolSetPlain(false);
      NurisPtr fast(run());
      ASSERT_TRUE(plain && fast) << c.what << ' ' << op;
      EXPECT_TRUE(SameSet(plain.get(), fast.get())) << c.what << ' ' << op;
      EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << c.what << ' ' << op;
    }
}

TEST(BoolPaths, UnionsOfPadsAgree) {
  LeakCheck leaks;
  std::vector<HeiroPtr> cuts = Cuts();
  NurisPtr s(NurisAppend(nullptr, nullptr));
  for (size_t k = 0; k < cuts.size(); ++k) {
    VoidBoolSetPlain(true);
    NurisPtr plain(NurisOpHeiro(NurisDup(s.get()), '+', cuts[k].get()));
    VoidBoolSetPlain(false);
    NurisPtr fast(NurisOpHeiro(NurisDup(s.get()), '+', cuts[k].get()));
    ASSERT_TRUE(SameSet(plain.get(), fast.get())) << "union " << k;
    s = std::move(plain);
  }
}

// Copies take their blocks unfilled: what their unused slots hold must change
// nothing. Each operation runs with those bytes all zero, all ones and mixed,
// on both paths: squares crossing, a circle's arc split by a bar, two pads
// merging, a hole well inside; and a fill cut many times.
TEST(BoolPaths, ResultsDoNotDependOnWhatUnusedSlotsHold) {
  LeakCheck leaks;
  OperandPair cases[] = {
      {"overlapping squares", HeiroPtr(Rect(0, 0, 100000, 100000)), HeiroPtr(Rect(50000, 50000, 150000, 150000))},
      {"circle across a bar", HeiroPtr(Circle(0, 0, 1000)), HeiroPtr(Rect(-2000, -100, 2000, 100))},
      {"pad on a ring of pads", HeiroPtr(CircleHeiro(nullptr, 0, 0, 0, 30000)),
       HeiroPtr(CircleHeiro(nullptr, 0, 45000, 0, 30000))},
      {"hole inside", HeiroPtr(Rect(0, 0, 100000, 100000)), HeiroPtr(CircleHeiro(nullptr, 0, 50000, 50000, 3000))},
  };
  for (const OperandPair& c : cases)
    for (char op : {'+', '-', '*'})
      for (bool plain : {true, false}) {
        VoidBoolSetPlain(plain);
        std::vector<NurisPtr> results;
        for (int fill : {0x00, 0xFF, 0xA5}) {
          MemTestFillUnfilled(fill);
          results.emplace_back(Op(op, c.a.get(), c.b.get()));
        }
        MemTestFillUnfilled(-1);
        for (size_t k = 1; k < results.size(); ++k) {
          ASSERT_TRUE(results[0] && results[k]) << c.what << ' ' << op;
          EXPECT_TRUE(SameSet(results[0].get(), results[k].get())) << c.what << ' ' << op << ' ' << plain;
          EXPECT_TRUE(SameHeads(results[0].get(), results[k].get())) << c.what << ' ' << op << ' ' << plain;
        }
      }
  VoidBoolSetPlain(false);
  // A fill cut by the antipads, bands and covering cuts of the fill above:
  // regions and sets growing their lists.
  std::vector<HeiroPtr> cuts = Cuts();
  std::vector<NurisPtr> fills;
  for (int fill : {0x00, 0xFF, 0xA5}) {
    MemTestFillUnfilled(fill);
    NurisPtr s(NurisAppendHeiro(nullptr, Rect(0, 0, 3000000, 3000000)));
    for (const HeiroPtr& cut : cuts) s.reset(NurisOpHeiro(s.release(), '-', cut.get()));
    fills.push_back(std::move(s));
  }
  MemTestFillUnfilled(-1);
  for (size_t k = 1; k < fills.size(); ++k) {
    ASSERT_TRUE(fills[0] && fills[k]);
    EXPECT_TRUE(SameSet(fills[0].get(), fills[k].get())) << k;
    EXPECT_TRUE(SameHeads(fills[0].get(), fills[k].get())) << k;
  }
}

// The split of the indexed path looks only at the edges within reach of the
// crossing points and keeps their indices in step with its insertions: the
// copies come out as the scan of every edge leaves them.
TEST(BoolPaths, SplitsInsertWhereTheScanOfEveryEdgeInserts) {
  LeakCheck leaks;
  OperandPair cases[] = {
      {"squares crossing", HeiroPtr(Rect(0, 0, 100, 100)), HeiroPtr(Rect(50, 50, 150, 150))},
      {"four points on a circle's one edge", HeiroPtr(Circle(0, 0, 1000)), HeiroPtr(Rect(-2000, -100, 2000, 100))},
      // Teeth crossing A's first edge at x 5000, 2000, 8000, 3000, in that
      // order: later points land on edges earlier ones made.
      {"teeth out of order along an edge", HeiroPtr(Rect(0, 0, 10000, 10000)),
       HeiroPtr(Contour({{5000, -500}, {5000, 500}, {2000, 500}, {2000, -500}, {8000, -500}, {8000, 500},
                         {3000, 500}, {3000, -500}}))},
      {"corners touching at a vertex", HeiroPtr(Rect(0, 0, 100, 100)), HeiroPtr(Rect(100, 100, 200, 200))},
      {"crossings on the last edge and the first", HeiroPtr(Rect(0, 0, 100, 100)),
       HeiroPtr(Contour({{-10, 20}, {20, -10}, {-30, -30}}))},
      {"a crossing within 5 units of a vertex", HeiroPtr(Contour({{0, 0}, {100, 0}, {100, 52}, {100, 100}, {0, 100}})),
       HeiroPtr(Rect(50, 50, 150, 150))},
      {"a pad across a contour of many edges", HeiroPtr(Polygon(96, 0, 0, 100000, 0)),
       HeiroPtr(CircleHeiro(nullptr, 0, 100000, 3300, 20000))},
      {"arcs of one circle", HeiroPtr(CircleHeiro(nullptr, 0, 0, 0, 30000)),
       HeiroPtr(Contour({{30000, 0, kHeiroArcCcw, 0, 0, 30000}, {-30000, 0}}))},
      // Parallel sides 3 units apart: B's corners lie on A's side, though
      // the boxes do not meet.
      {"a side 3 units beside another", HeiroPtr(Rect(0, 0, 100, 100)), HeiroPtr(Rect(103, 20, 200, 80))},
      // The touch point lies midway, 2 units off the edge's box and the
      // circle's: the only point, held by both within reach.
      {"a circle 4 units above an edge", HeiroPtr(Rect(0, 0, 100000, 100000)), HeiroPtr(Circle(50000, 103004, 3000))},
      // B crosses A's first edge at (54, 0), then at (50, 0): the second
      // point lies within 5 units of the vertex the first made in each, and
      // goes into neither.
      {"a crossing within 5 units of an earlier one", HeiroPtr(Rect(0, 0, 100, 100)),
       HeiroPtr(Contour({{50, -10}, {55, -10}, {53, 10}, {50, 10}}))},
      // Several crossings on one arc of a pad, and on the pad's one edge.
      {"a pad over another's arcs", HeiroPtr(CircleHeiro(nullptr, 0, 0, 0, 30000)),
       HeiroPtr(Contour({{-40000, 25000}, {-40000, -25000}, {40000, -25000}, {40000, 25000}, {0, 5000}}))},
  };
  auto agree = [](const OperandPair& c) {
    NurisPtr split[2];
    int crossed[2];
    for (bool plain : {true, false}) {
      VoidBoolSetPlain(plain);
      Heiro* a = HeiroDup(c.a.get());
      Heiro* b = HeiroDup(c.b.get());
      crossed[plain] = HeiroSplitAtCrossings(&a, &b);
      split[plain].reset(NurisAppendHeiro(NurisAppendHeiro(nullptr, a), b));
    }
    VoidBoolSetPlain(false);
    EXPECT_EQ(crossed[0], crossed[1]) << c.what;
    EXPECT_TRUE(SameSet(split[0].get(), split[1].get())) << c.what;
    EXPECT_TRUE(SameHeads(split[0].get(), split[1].get())) << c.what;
  };
  for (const OperandPair& c : cases) agree(c);
  // A bar across polygons of 14 to 17 edges: the slots either side of a
  // doubling.
  for (int n : {14, 15, 16, 17})
    agree({"a bar across a polygon of " + std::to_string(n), HeiroPtr(Polygon(n, 0, 0, 10000, 0.5)),
           HeiroPtr(Rect(-20000, -1000, 20000, 1000))});
}

// The walks of the indexed path take runs of a's vertices in one go, look
// vertices up among those near the other copy only, and collect the record
// they walked into: the results agree with the plain walks step for step,
// contour heads (slots) included, and a step limit stops both at the same
// walks.
TEST(BoolPaths, WalksAgreeWithThePlainWalksDownToTheirLimits) {
  LeakCheck leaks;
  auto polygon = [](int n, int32_t cx, int32_t cy, int32_t r) { return Polygon(n, cx, cy, r, 0.5); };
  auto agree = [](const Heiro* a, const Heiro* b, char op, const std::string& what) {
    VoidBoolSetPlain(true);
    NurisPtr plain(Op(op, a, b));
    VoidBoolSetPlain(false);
    NurisPtr fast(Op(op, a, b));
    EXPECT_EQ(plain == nullptr, fast == nullptr) << what << ' ' << op;
    if (!plain || !fast) return;
    EXPECT_TRUE(SameSet(plain.get(), fast.get())) << what << ' ' << op;
    EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << what << ' ' << op;
  };
  std::vector<OperandPair> cases;
  // Many vertices of each near the other's (the lookup's cells), and a pad
  // near a few vertices of a long outline (the lookup's scan).
  cases.push_back({"polygons half over each other", HeiroPtr(polygon(60, 0, 0, 10000)), HeiroPtr(polygon(60, 10000, 0, 10000))});
  cases.push_back({"a pad on a long outline", HeiroPtr(polygon(200, 0, 0, 100000)), HeiroPtr(CircleHeiro(nullptr, 0, 100000, 0, 3000))});
  // A's tip (104, 50) lies 4 units beyond B's vertices, beside B's corner
  // (100, 50), where the intersection's walk along B closes: the lookup
  // must still list it.
  cases.push_back({"a tip 4 units beyond the other's vertices", HeiroPtr(Contour({{0, 0}, {104, 50}, {0, 100}})),
                   HeiroPtr(Rect(50, 50, 100, 150))});
  // B over A's first vertices: the walks start further on and run past A's
  // last vertex; B's vertex box holds A's vertices near B's corners, which
  // the runs pass (a few on the corner, one within 5 units of it).
  cases.push_back({"a square over a polygon's first vertices", HeiroPtr(polygon(40, 0, 0, 10000)),
                   HeiroPtr(Rect(8000, -3000, 12000, 3000))});
  cases.push_back({"corners on and beside a polygon's vertices",
                   HeiroPtr(Contour({{0, 0}, {1000, 0}, {1000, 500}, {1003, 1000}, {2000, 1000}, {2000, 2000}, {0, 2000}})),
                   HeiroPtr(Rect(500, 500, 1000, 1500))});
  // Walks of 15 to 18 and 30 to 33 vertices: slots either side of a doubling.
  for (int n : {11, 12, 13, 14, 28, 29, 30, 31})
    cases.push_back({"a square over a polygon of " + std::to_string(n), HeiroPtr(polygon(n, 0, 0, 10000)),
                     HeiroPtr(Rect(5000, -2000, 20000, 2000))});
  for (const OperandPair& c : cases)
    for (char op : {'+', '-', '*'}) agree(c.a.get(), c.b.get(), op, c.what);
  // Limits below, at and just above the steps the walks of a pad on the
  // long outline, and of the square over a polygon's first vertices, take:
  // the indexed path fails where the plain one does.
  for (int k : {1, 3}) {
    const OperandPair& c = cases[size_t(k)];
    for (int32_t limit = 1; limit <= c.a->count + 12; ++limit) {
      VoidBoolSetStepLimit(limit);
      for (char op : {'+', '-', '*'}) agree(c.a.get(), c.b.get(), op, c.what + ", limit " + std::to_string(limit));
    }
  }
  VoidBoolSetStepLimit(0);
}

}  // namespace

namespace {

// A fill around a square field of pads, cut out as the parts pass cuts it (the
// pads' outline a hole of the fill, each pocket between four pads an island),
// and vias to cut it with: in the pockets (each swallows its island and lies
// clear inside the outline's hole), off a pocket's centre, on a pad, across
// the outline, and below the field some near each other (apart, within reach
// of each other's edges, overlapping), with one in a pocket between them;
// then small ones in the pockets again, with holes below the field on
// either side of the outline's hole in the order of holes; a band splitting
// the fill and a via on either side.
struct BallField {
  static constexpr int32_t kPitch = 100000, kPad = 55040, kVia = 57540;
  NurisPtr set;
  std::vector<HeiroPtr> vias;

  explicit BallField(int side) {
    NurisPtr pads(NurisAppend(nullptr, nullptr));
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        HeiroPtr c(CircleHeiro(nullptr, 0, 200000 + i * kPitch, 300000 + j * kPitch, kPad));
        pads.reset(NurisOpHeiro(pads.release(), '+', c.get()));
      }
    const int32_t size = 400000 + side * kPitch;
    set.reset(NurisAppendHeiro(nullptr, Rect(0, 0, size, size)));
    for (int32_t k = 0; k < pads->count; ++k) set.reset(NurisDifference(set.release(), (*pads)[k]));
    auto via = [&](int32_t x, int32_t y, int32_t r) { vias.emplace_back(CircleHeiro(nullptr, 0, x, y, r)); };
    for (int j = 0; j < side - 1; ++j)
      for (int i = 0; i < side - 1; ++i) via(250000 + i * kPitch, 350000 + j * kPitch, kVia);
    via(390000, 450000, kVia);                      // off a pocket's centre
    via(300000, 400000, 10000);                     // on a pad, clear of the outline
    via(200000 - kPad + 11000, 300000, 10000);      // near the outline inside
    via(200000 - kPad, 300000, kVia);               // across the outline
    const int32_t below = 150000;
    via(200000, below, kVia);
    via(200000 + 2 * kVia + 3000, below, kVia);     // apart
    via(250000, 350000, 20000);                     // in a pocket, with three holes in the fill
    via(450000, below, kVia);
    via(450000 + 2 * kVia + 1000, below, kVia);     // within reach
    via(650000, below, kVia);
    via(690000, below + 20000, kVia);               // overlapping
    for (int i = 1; i < 3; ++i) via(250000 + i * kPitch, 550000, 20000);
    vias.emplace_back(LineBandShape(nullptr, 0, -10000, 220000, size + 10000, 220000, 20000, kBandRoundEnds));
    via(100000, 100000, kVia);
    via(350000, 450000, 20000);
  }

  NuriPtr Cut(size_t k) const { return NuriPtr(NuriAppend(nullptr, HeiroDup(vias[k].get()), kHeiroOutline)); }
};

// Each cut runs on both paths from the same set and must give the same
// regions, heads and failures.
TEST(BoolPaths, ViaCutsAroundABallFieldAgree) {
  LeakCheck leaks;
  BallField f(4);
  ASSERT_EQ(f.set->count, 10);
  NurisPtr s = std::move(f.set);
  for (size_t k = 0; k < f.vias.size(); ++k) {
    NuriPtr cut = f.Cut(k);
    int32_t plainFailures = 0, fastFailures = 0;
    VoidBoolSetPlain(true);
    NurisPtr plain(NurisDifference(NurisDup(s.get()), cut.get(), &plainFailures));
    VoidBoolSetPlain(false);
    NurisPtr fast(NurisDifference(NurisDup(s.get()), cut.get(), &fastFailures));
    ASSERT_TRUE(SameSet(plain.get(), fast.get())) << "via " << k;
    EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << "via " << k;
    EXPECT_EQ(plainFailures, fastFailures) << "via " << k;
    s = std::move(plain);
  }
}

// Settled words and mark words, which SameSet leaves out.
::testing::AssertionResult SameMergeWords(const Nuris* a, const Nuris* b) {
  for (int32_t k = 0; k < a->count && k < b->count; ++k)
    for (int32_t c = 0; c < (*a)[k]->count && c < (*b)[k]->count; ++c) {
      const Heiro* ha = (*(*a)[k])[c];
      const Heiro* hb = (*(*b)[k])[c];
      if (ha->settled != hb->settled) return ::testing::AssertionFailure() << "region " << k << " contour " << c;
      for (int32_t i = 0; i < ha->count && i < hb->count; ++i)
        if ((*ha)[i].mark != (*hb)[i].mark) return ::testing::AssertionFailure() << "mark at " << k << "/" << c;
    }
  return ::testing::AssertionSuccess();
}

// As the passes run them: each path goes on from its own set (moved records,
// lent holes, holes only turned and all), merged after every cut, the
// indexed path keeping a book of the set and merging where it has work, or
// without a book passing over contours still settled. The larger field
// keeps more regions than a block of the book's slots, most of them taken
// out by the vias.
TEST(BoolPaths, ViaCutsAndMergesOnEachPathAgree) {
  for (int side : {4, 9})
  for (bool booked : {true, false}) {
  LeakCheck leaks;
  BallField f(side);
  NurisBook book;
  NurisPtr plain(NurisDup(f.set.get())), fast(NurisDup(f.set.get()));
  for (size_t k = 0; k < f.vias.size(); ++k) {
    NuriPtr cut = f.Cut(k);
    VoidBoolSetPlain(true);
    plain.reset(NurisDifference(plain.release(), cut.get()));
    bool plainSettled = NurisMergeEdgesSettled(nullptr, plain.get());
    VoidBoolSetPlain(false);
    fast.reset(NurisDifference(fast.release(), cut.get(), nullptr, booked ? &book : nullptr));
    ASSERT_TRUE(!booked || book.Describes(fast.get())) << side << " via " << k;
    bool fastSettled = booked ? book.Merge(nullptr, fast.get()) : NurisMergeEdgesUnsettled(nullptr, fast.get());
    ASSERT_TRUE(SameSet(plain.get(), fast.get())) << side << " via " << k;
    EXPECT_TRUE(SameMergeWords(plain.get(), fast.get())) << side << " via " << k;
    EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << side << " via " << k;
    EXPECT_EQ(plainSettled, fastSettled) << side << " via " << k;
  }
  }
}

// A cut that fails on a later region gives the holes it lent to the result
// of an earlier one back: the set comes back as it was, the failure counted,
// nothing leaked or released twice. So does a memory failure anywhere.
TEST(BoolPaths, AFailedViaCutGivesTheLentHolesBack) {
  LeakCheck leaks;
  tolva::test::MsgBoxScript::AllowAll();
  BallField f(4);
  // An island reaching out of the first pocket, which the via crosses: its
  // walk fails.
  HeiroPtr island(Rect(245000, 345000, 265000, 420000));
  f.set.reset(NurisAppendHeiro(f.set.release(), HeiroDup(island.get())));
  NurisPtr before(NurisDup(f.set.get()));
  NuriPtr cut = f.Cut(0);
  int32_t failures = 0;
  NurisBook book;
  VoidBoolSetStepLimit(2);
  Nuris* same = NurisDifference(f.set.get(), cut.get(), &failures, &book);
  VoidBoolSetStepLimit(0);
  EXPECT_EQ(same, f.set.get());
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(SameSet(before.get(), f.set.get()));
  // The book still tells the set as it is: the cut made again agrees.
  EXPECT_TRUE(book.Describes(f.set.get()));
  VoidBoolSetPlain(true);
  NurisPtr plain(NurisDifference(NurisDup(before.get()), cut.get()));
  VoidBoolSetPlain(false);
  f.set.reset(NurisDifference(f.set.release(), cut.get(), nullptr, &book));
  EXPECT_TRUE(SameSet(plain.get(), f.set.get()));
  for (long n = 0; n < 60; ++n) {
    NurisPtr s(NurisDup(before.get()));
    failures = 0;
    MemTestFailAfter(n);
    Nuris* out = NurisDifference(s.get(), cut.get(), &failures);
    MemTestFailAfter(-1);
    if (failures) {
    EXPECT_EQ(out, s.get()) << n;
      EXPECT_TRUE(SameSet(before.get(), s.get())) << n;
    } else {
      s.release();
      s.reset(out);
    }
  }
}

}  // namespace

namespace {

// A fill cut by the union of a 3 x 3 field of pads (a pocket between every
// four of them), as the parts pass cuts it: pockets clear within the fill
// become islands without being intersected with its outline one by one;
// pockets the outline crosses or comes near are intersected as they were.
TEST(BoolPaths, CutsWithPocketsAgree) {
  LeakCheck leaks;
  const int32_t pitch = 100000, pad = 55040;
  auto field = [&](int32_t x0, int32_t y0) {
    NurisPtr s(NurisAppend(nullptr, nullptr));
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        HeiroPtr c(CircleHeiro(nullptr, 0, x0 + i * pitch, y0 + j * pitch, pad));
        s.reset(NurisOpHeiro(s.release(), '+', c.get()));
      }
    return s;
  };
  struct Case {
    const char* what;
    int32_t fillMaxX;  // the fill runs from (0, 0) to (fillMaxX, 1000000)
    int32_t x0;        // the field's first pad
  };
  const Case cases[] = {
      {"field well inside", 1000000, 400000},
      {"outline through the pockets", 1000000, 1000000 - 150000},
      {"outline through the pockets off their centres", 1000000, 1000000 - 150000 - 15000},
      {"outline just beyond a pocket's edge", 1000000, 1000000 - 150000 - 27000 - 1000},
      {"outline clear beyond the pockets", 1000000, 1000000 - 150000 - 27000 - 3000},
  };
  for (const Case& c : cases) {
    NurisPtr cut = field(c.x0, 400000);
    ASSERT_EQ(cut->count, 1) << c.what;
    ASSERT_EQ((*cut)[0]->count, 5) << c.what;
    NuriPtr fill(Region({Rect(0, 0, c.fillMaxX, 1000000)}));
    VoidBoolSetPlain(true);
    NurisPtr plain(NuriDifference(fill.get(), (*cut)[0]));
    VoidBoolSetPlain(false);
    NurisPtr fast(NuriDifference(fill.get(), (*cut)[0]));
    ASSERT_TRUE(plain && fast) << c.what;
    EXPECT_TRUE(SameSet(plain.get(), fast.get())) << c.what;
    EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << c.what;
  }
}

}  // namespace

namespace {

// A hundred small islands row by row, more than three blocks of the book's
// slots, cut by circles swallowing some (in rows other blocks hold), nicking
// others, a band across a row splitting several, cuts reaching nothing;
// the indexed path keeps a book of the set. Each cut must give what the
// plain path gives.
TEST(BoolPaths, CutsOfManyIslandsWithABookAgree) {
  LeakCheck leaks;
  NurisPtr start(NurisAppend(nullptr, nullptr));
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i)
      start.reset(NurisAppendHeiro(start.release(), Rect(i * 100000, j * 100000, i * 100000 + 40000, j * 100000 + 40000)));
  std::vector<HeiroPtr> cuts;
  auto circle = [&](int i, int j, int32_t dx, int32_t r) {
    cuts.emplace_back(CircleHeiro(nullptr, 0, i * 100000 + 20000 + dx, j * 100000 + 20000, r));
  };
  for (int j : {8, 1, 9, 5, 0, 7}) circle(j % 10, j, 0, 40000);   // swallowing, blocks apart
  for (int j : {2, 6}) circle(3, j, 30000, 20000);                 // nicking
  cuts.emplace_back(LineBandShape(nullptr, 0, -50000, 420000, 1050000, 420000, 10000, kBandRoundEnds));
  cuts.emplace_back(CircleHeiro(nullptr, 0, 5000000, 5000000, 30000));  // reaching nothing
  for (int k = 0; k < 60; ++k) circle(k % 10, 9 - k / 10 % 10, 0, 40000);
  NurisBook book;
  NurisPtr plain(NurisDup(start.get())), fast(NurisDup(start.get()));
  for (size_t k = 0; k < cuts.size(); ++k) {
    NuriPtr cut(NuriAppend(nullptr, HeiroDup(cuts[k].get()), kHeiroOutline));
    VoidBoolSetPlain(true);
    plain.reset(NurisDifference(plain.release(), cut.get()));
    VoidBoolSetPlain(false);
    fast.reset(NurisDifference(fast.release(), cut.get(), nullptr, &book));
    ASSERT_TRUE(book.Describes(fast.get())) << "cut " << k;
    ASSERT_TRUE(SameSet(plain.get(), fast.get())) << "cut " << k;
    EXPECT_EQ(book.Merge(nullptr, fast.get()), NurisMergeEdgesSettled(nullptr, plain.get())) << "cut " << k;
  }
}

}  // namespace

namespace {

// A reversal off the plain path moves each edge's midpoint and box along
// with it while the fingerprint says they are current: the reversed contour
// must be the one the plain path's updates make, head words included, and
// where the data is not current (never taken, a vertex moved since, an edge
// of no kind the updates know) it is worked out again.
TEST(BoolPaths, ReversedContoursAreThoseThePlainReversalMakes) {
  LeakCheck leaks;
  struct Case {
    std::string what;
    std::function<Heiro*()> make;
  };
  std::vector<Case> cases = {
      {"square", [] { return Rect(0, 0, 1000, 700); }},
      {"counterclockwise circle", [] { return Circle(5000, -3000, 2500); }},
      {"clockwise circle", [] { return Circle(5000, -3000, 2500, kHeiroArcCw); }},
      {"pad", [] { return CircleHeiro(nullptr, 0, 123457, 98765, 55040); }},
      {"half circles", [] { return Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {-1000, 0, kHeiroArcCw, 0, 0, 1000}}); }},
      {"arc and line", [] { return Contour({{30000, 0, kHeiroArcCcw, 0, 0, 30000}, {-30000, 0}}); }},
      {"never updated", [] {
         Heiro* h = nullptr;
         for (V v : {V{0, 0}, V{100, 0, kHeiroArcCcw, 50, 0, 50}, V{50, 80}}) h = HeiroAppend(h, MakeHeiroVertex(v.x, v.y, v.kind, v.cx, v.cy, v.r));
         return h;
       }},
      {"a vertex moved since", [] {
         Heiro* h = Rect(0, 0, 1000, 700);
         (*h)[2].x += 40;
         return h;
       }},
      {"an edge of no known kind", [] { return Contour({{0, 0}, {100, 0, kHeiroScratchPoint}, {50, 80}}); }},
  };
  for (unsigned seed = 1; seed <= 12; ++seed)
    cases.push_back({"random " + std::to_string(seed), [seed] {
                       std::mt19937 rng(seed);
                       return RandomContour(rng);
                     }});
  for (const Case& c : cases) {
    NurisPtr reversed[2];
    for (bool plain : {true, false}) {
      VoidBoolSetPlain(plain);
      Heiro* h = c.make();
      HeiroReverse(h);
      reversed[plain].reset(NurisAppendHeiro(nullptr, h));
    }
    VoidBoolSetPlain(false);
    EXPECT_TRUE(SameSet(reversed[1].get(), reversed[0].get())) << c.what;
    EXPECT_TRUE(SameHeads(reversed[1].get(), reversed[0].get())) << c.what;
  }
}

}  // namespace

namespace {

// Joins each shape in turn on both paths, each path going on from its own
// set, the indexed one keeping BOOK and, on a set of its own, none: after
// every join the sets agree down to the contour heads, and so do the
// failures.
void ExpectSameJoins(const Nuris* start, const std::vector<NuriPtr>& shapes, NurisJoinBook& book,
                     const std::string& what) {
  NurisPtr plain(NurisDup(start)), fast(NurisDup(start)), unbooked(NurisDup(start));
  for (size_t k = 0; k < shapes.size(); ++k) {
    int32_t plainFailures = 0, fastFailures = 0, unbookedFailures = 0;
    VoidBoolSetPlain(true);
    plain.reset(NurisUnion(plain.release(), shapes[k].get(), &plainFailures));
    VoidBoolSetPlain(false);
    fast.reset(NurisUnion(fast.release(), shapes[k].get(), &fastFailures, &book));
    unbooked.reset(NurisUnion(unbooked.release(), shapes[k].get(), &unbookedFailures));
    ASSERT_EQ(plainFailures, fastFailures) << what << ", shape " << k;
    ASSERT_EQ(plainFailures, unbookedFailures) << what << ", shape " << k;
    for (const Nuris* s : {fast.get(), unbooked.get()}) {
      ASSERT_TRUE(SameSet(plain.get(), s)) << what << ", shape " << k << (s == fast.get() ? "" : ", no book");
      ASSERT_TRUE(SameHeads(plain.get(), s)) << what << ", shape " << k << (s == fast.get() ? "" : ", no book");
    }
  }
}

NuriPtr PadRegion(Heiro* h) { return NuriPtr(RegionOfHeiro(h)); }

// Pads of a ball field joined one by one, as the parts pass joins a part's
// pads: row by row (every pocket closes beside the last and the mesh's holes
// run on unreached), column by column, and in a scattered order, where pads
// reach pockets closed before, stand apart, and bridge meshes that have
// holes of their own. More pockets than two runs of the book hold.
TEST(BoolPaths, PadsJoinedToABallFieldAgree) {
  LeakCheck leaks;
  const int side = 10, count = side * side;
  struct Order {
    const char* what;
    int (*pad)(int k);
  };
  const Order orders[] = {
      {"row by row", [](int k) { return k; }},
      {"column by column", [](int k) { return k % 10 * 10 + k / 10; }},
      {"scattered", [](int k) { return k * 37 % 100; }},
  };
  for (const Order& order : orders) {
    std::vector<NuriPtr> pads;
    for (int k = 0; k < count; ++k) {
      const int p = order.pad(k);
      pads.push_back(PadRegion(CircleHeiro(nullptr, 0, 200000 + p % side * 100000, 300000 + p / side * 100000, 55040)));
    }
    NurisPtr empty(NurisAppend(nullptr, nullptr));
    NurisJoinBook book;
    ExpectSameJoins(empty.get(), pads, book, order.what);
  }
}

// A region with a hundred square holes in rows, joined with shapes at the
// edges of what a join may move: across the outline far from every hole;
// over part of the last hole of a run; over two holes whole either side of
// a run's end; a bar
// cutting a hole in two; a side 3 units beside a hole's (within the split's
// reach) and 6 units beside (beyond it), where a run's box ends; a pad
// inside a hole (the regions stay apart); a ring whose hole meets four holes
// (their intersections) and whose outline reaches others; holes given the
// role of an outline. Each case starts from the region; the last joins
// several shapes in turn.
TEST(BoolPaths, JoinsToARegionWithManyHolesAgree) {
  LeakCheck leaks;
  auto x0 = [](int i) { return 50000 + i * 100000; };
  auto hole = [&](int i, int j, int32_t grow = 0) {
    return Rect(x0(i) - grow, x0(j) - grow, x0(i) + 40000 + grow, x0(j) + 40000 + grow, kHeiroHole);
  };
  auto region = [&] {
    Nuri* r = NuriAppend(nullptr, Rect(0, 0, 1050000, 1050000), kHeiroOutline);
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) r = NuriAppend(r, hole(i, j), kHeiroHole);
    return r;
  };
  auto pad = [](int32_t ax, int32_t ay, int32_t bx, int32_t by) { return PadRegion(Rect(ax, ay, bx, by)); };
  auto ring = [&] {
    Nuri* r = NuriAppend(nullptr, Rect(x0(1) - 20000, x0(1) - 20000, x0(2) + 60000, x0(2) + 60000), kHeiroOutline);
    return NuriPtr(NuriAppend(r, Rect(x0(1) + 20000, x0(1) + 20000, x0(2) + 20000, x0(2) + 20000, kHeiroHole), kHeiroHole));
  };
  struct Case {
    std::string what;
    std::vector<NuriPtr> shapes;
    std::vector<int> outlineRoles;  // holes given the role of an outline
  };
  std::vector<Case> cases;
  auto add = [&](std::string what, std::vector<int> roles, auto... shapes) {
    Case& c = cases.emplace_back(Case{std::move(what), {}, std::move(roles)});
    (c.shapes.push_back(std::move(shapes)), ...);
  };
  add("across the outline", {}, pad(1000000, 500000, 1200000, 600000));
  // Holes 32 and 64 end the first two runs of a region read afresh.
  add("over part of a hole", {}, pad(x0(3) + 20000, x0(6) + 20000, x0(3) + 60000, x0(6) + 60000));
  add("over two holes whole", {}, pad(x0(1) - 1000, x0(3) - 1000, x0(2) + 41000, x0(3) + 41000));
  add("a bar cutting a hole in two", {}, pad(x0(6) - 10000, x0(6) + 15000, x0(6) + 50000, x0(6) + 25000));
  // Beside the last column: the side of a run's box.
  add("a side 3 units beside a hole", {}, pad(x0(9) + 40003, x0(7) + 10000, x0(9) + 70000, x0(7) + 30000));
  add("a side 6 units beside a hole", {}, pad(x0(9) + 40006, x0(7) + 10000, x0(9) + 70000, x0(7) + 30000));
  add("inside a hole", {}, pad(x0(7) + 10000, x0(2) + 10000, x0(7) + 30000, x0(2) + 30000));
  add("a ring over four holes", {}, ring());
  add("holes with an outline's role", {3, 40, 41, 99}, pad(1000000, 500000, 1200000, 600000));
  add("in turn", {40}, pad(x0(3) + 20000, x0(6) + 20000, x0(3) + 60000, x0(6) + 60000),
      pad(x0(6) - 10000, x0(6) + 15000, x0(6) + 50000, x0(6) + 25000), ring(),
      pad(x0(1) - 1000, x0(3) - 1000, x0(2) + 41000, x0(3) + 41000), pad(1000000, 500000, 1200000, 600000));
  // One book for all: each case hands it a set it does not describe.
  NurisJoinBook book;
  for (const Case& c : cases) {
    NurisPtr start(NurisAppend(nullptr, region()));
    for (int k : c.outlineRoles) (*(*start)[0])[k]->role = kHeiroOutline;
    ExpectSameJoins(start.get(), c.shapes, book, c.what);
  }
}

}  // namespace

namespace {

// A join that fails anywhere (memory running out at each allocation in
// turn) returns the set it was given, counts the failure, leaks nothing and
// leaves the book describing no set, and a join after it with that book
// does not fail; a join that succeeds agrees with the plain path's.
TEST(BoolPaths, AFailedJoinForgetsItsBook) {
  LeakCheck leaks;
  tolva::test::MsgBoxScript::AllowAll();
  auto x0 = [](int i) { return 50000 + i * 100000; };
  Nuri* r = NuriAppend(nullptr, Rect(0, 0, 1050000, 1050000), kHeiroOutline);
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) r = NuriAppend(r, Rect(x0(i), x0(j), x0(i) + 40000, x0(j) + 40000, kHeiroHole), kHeiroHole);
  NurisPtr start(NurisAppend(nullptr, r));
  NuriPtr across(PadRegion(Rect(1000000, 500000, 1200000, 600000)));
  NuriPtr overHole(PadRegion(Rect(x0(3) + 20000, x0(6) + 20000, x0(3) + 60000, x0(6) + 60000)));
  VoidBoolSetPlain(true);
  NurisPtr plain(NurisUnion(NurisUnion(NurisDup(start.get()), across.get()), overHole.get()));
  VoidBoolSetPlain(false);
  for (long n = 0; n < 40; ++n) {
    NurisJoinBook book;
    NurisPtr s(NurisUnion(NurisDup(start.get()), across.get(), nullptr, &book));
    ASSERT_TRUE(book.Describes(s.get())) << n;
    int32_t failures = 0;
    MemTestFailAfter(n);
    Nuris* out = NurisUnion(s.get(), overHole.get(), &failures, &book);
    MemTestFailAfter(-1);
    if (!failures) {
      s.release();
      s.reset(out);
      EXPECT_TRUE(SameSet(plain.get(), s.get())) << n;
      continue;
    }
    EXPECT_EQ(out, s.get()) << n;
    EXPECT_EQ(failures, 1) << n;
    EXPECT_FALSE(book.Describes(s.get())) << n;
    s.reset(NurisUnion(s.release(), across.get(), &failures, &book));
    EXPECT_EQ(failures, 1) << n;
  }
}

}  // namespace

namespace {

// A fill with holes cut by a ball field's mesh: the mesh's pockets become
// islands, and each hole the fill had is then cut from every fragment. The
// indexed path passes over the fragments a hole cannot reach; either way
// the result must be the plain path's, down to the head words.
TEST(BoolPaths, HolesOfAFillCutFromTheIslandsOfAMeshAgree) {
  LeakCheck leaks;
  const int32_t pitch = 100000, pad = 55040, x0 = 400000, y0 = 400000;
  NurisPtr mesh(NurisAppend(nullptr, nullptr));
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      HeiroPtr c(CircleHeiro(nullptr, 0, x0 + i * pitch, y0 + j * pitch, pad));
      mesh.reset(NurisOpHeiro(mesh.release(), '+', c.get()));
    }
  ASSERT_EQ(mesh->count, 1);
  ASSERT_EQ((*mesh)[0]->count, 10);  // nine pockets
  struct Case {
    const char* what;
    std::function<Heiro*()> hole;
  };
  const Case cases[] = {
      {"a hole far from the field", [] { return Rect(50000, 50000, 150000, 150000); }},
      {"a hole clear inside a pocket", [&] { return CircleHeiro(nullptr, 0, x0 + pitch / 2, y0 + pitch / 2, 5000); }},
      {"a hole across the field's outline", [&] { return Rect(x0 - 90000, y0 + 120000, x0 - 20000, y0 + 180000); }},
      {"a hole in a pocket's corner box", [&] { return Rect(x0 + 40000, y0 + 40000, x0 + 46000, y0 + 46000); }},
  };
  NuriPtr fill(Region({Rect(0, 0, 1000000, 1000000)}));
  for (const Case& c : cases) {
    Nuri* grown = NuriAppend(fill.release(), c.hole(), kHeiroHole);
    ASSERT_TRUE(grown) << c.what;
    fill.reset(grown);
    VoidBoolSetPlain(true);
    NurisPtr plain(NuriDifference(fill.get(), (*mesh)[0]));
    VoidBoolSetPlain(false);
    NurisPtr fast(NuriDifference(fill.get(), (*mesh)[0]));
    ASSERT_TRUE(plain && fast) << c.what;
    EXPECT_GE(plain->count, 10) << c.what;  // the fill and an island in every pocket
    EXPECT_TRUE(SameSet(plain.get(), fast.get())) << c.what;
    EXPECT_TRUE(SameHeads(plain.get(), fast.get())) << c.what;
  }
}

}  // namespace
