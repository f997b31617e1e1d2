#include "core/void/contour_clearance.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool.h"
#include "core/void/void_owner.h"
#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_test;

constexpr int32_t kPitch = 100000;
constexpr int32_t kPad = 55040;

// The outline of a row-by-row field of overlapping pads (its pockets left
// out), as the parts pass unites them.
Heiro* PadFieldOutline(int cols, int rows, int32_t x0, int32_t y0) {
  NurisPtr s(NurisAppend(nullptr, nullptr));
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      HeiroPtr pad(CircleHeiro(nullptr, 0, x0 + i * kPitch, y0 + j * kPitch, kPad));
      s.reset(NurisOpHeiro(s.release(), '+', pad.get()));
    }
  return HeiroDup((*(*s)[0])[0]);
}

// An arc of the circle from angle a0 to a1 (degrees, counterclockwise) closed
// by its chord.
Heiro* ArcSegment(int32_t cx, int32_t cy, int32_t r, double a0, double a1) {
  auto at = [&](double a) {
    double t = a * kGeoPi / 180;
    return V{cx + int32_t(std::lround(r * std::cos(t))), cy + int32_t(std::lround(r * std::sin(t)))};
  };
  V s = at(a0), e = at(a1);
  return Contour({{s.x, s.y, kHeiroArcCcw, cx, cy, r}, {e.x, e.y}});
}

const char* Name(ContourPlace p) {
  switch (p) {
    case ContourPlace::kApart: return "apart";
    case ContourPlace::kFirstInside: return "first inside";
    case ContourPlace::kSecondInside: return "second inside";
    default: return "unknown";
  }
}

ContourPlace Place(const Heiro* a, const Heiro* b) { return HeiroPlaceClear(a, b); }

// The place told with the rows of either contour made first is the place
// told of the two contours.
::testing::AssertionResult RowsAgree(const Heiro* a, const Heiro* b, ContourPlace place) {
  const ContourPlace withA = HeiroPlaceClear(ContourRows(a), b), withB = HeiroPlaceClear(a, ContourRows(b));
  if (withA == place && withB == place) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Name(place) << ", with A's rows " << Name(withA) << ", with B's rows "
                                       << Name(withB);
}

// What the engine's own union and split say of a certain place: no common
// point, and the union gives both, or the outer one alone.
::testing::AssertionResult UnionAgrees(const Heiro* a, const Heiro* b, ContourPlace place) {
  if (place == ContourPlace::kUnknown) return ::testing::AssertionSuccess();
  HeiroPtr ca(HeiroDup(a)), cb(HeiroDup(b));
  Heiro* pa = ca.release();
  Heiro* pb = cb.release();
  int crossed = HeiroSplitAtCrossings(&pa, &pb);
  ca.reset(pa);
  cb.reset(pb);
  if (crossed != 0) return ::testing::AssertionFailure() << Name(place) << " but the split found common points";
  for (bool swap : {false, true}) {
    NurisPtr u(swap ? HeiroUnion(b, a) : HeiroUnion(a, b));
    if (!u) return ::testing::AssertionFailure() << "the union failed";
    const Heiro* outer = place == ContourPlace::kFirstInside ? b : a;
    bool agrees = place == ContourPlace::kApart
                      ? u->count == 2
                      : u->count == 1 && (*u)[0]->count == 1 && Points((*(*u)[0])[0]) == Points(outer);
    if (!agrees) return ::testing::AssertionFailure() << Name(place) << " but the union gave " << u->count << " regions";
  }
  return ::testing::AssertionSuccess();
}

TEST(ContourClearance, PlacesOfContoursNearEachOther) {
  LeakCheck leaks;
  VoidBoolSetPlain(true);
  struct Case {
    const char* what;
    HeiroPtr a, b;
    ContourPlace want;
  };
  const int32_t via = 57540;
  // The pocket centres of a 3 x 3 field lie on the rows of its cusps.
  auto field = [] { return PadFieldOutline(3, 3, 0, 0); };
  Case cases[] = {
      {"via in a pocket of the field", HeiroPtr(Circle(kPitch / 2, kPitch / 2, via)), HeiroPtr(field()),
       ContourPlace::kFirstInside},
      {"field around a via", HeiroPtr(field()), HeiroPtr(Circle(3 * kPitch / 2, kPitch / 2, via)),
       ContourPlace::kSecondInside},
      {"via reaching the field's edge", HeiroPtr(Circle(kPitch / 2, kPitch / 2 - 40000, via)), HeiroPtr(field()),
       ContourPlace::kUnknown},
      {"via just clear below the field", HeiroPtr(Circle(kPitch, -kPad - via - 3000, via)), HeiroPtr(field()),
       ContourPlace::kApart},
      {"via within reach below the field", HeiroPtr(Circle(kPitch, -kPad - via - 1000, via)), HeiroPtr(field()),
       ContourPlace::kUnknown},
      {"circles apart", HeiroPtr(Circle(0, 0, via)), HeiroPtr(Circle(2 * via + 3000, 0, via)), ContourPlace::kApart},
      {"circles within reach", HeiroPtr(Circle(0, 0, via)), HeiroPtr(Circle(2 * via + 1000, 0, via)),
       ContourPlace::kUnknown},
      {"circle in a circle", HeiroPtr(Circle(1000, 0, 10000)), HeiroPtr(Circle(0, 0, via)),
       ContourPlace::kFirstInside},
      {"one circle twice", HeiroPtr(Circle(0, 0, via)), HeiroPtr(Circle(0, 0, via, kHeiroArcCw)),
       ContourPlace::kUnknown},
      // The arc's circle passes through the other circle, the arc itself
      // turns away from it.
      {"arc turning away", HeiroPtr(ArcSegment(0, 0, via, 135, 225)), HeiroPtr(Circle(via + 10000, 0, 20000)),
       ContourPlace::kApart},
      // Both ends far, the middle of the arc over the circle.
      {"arc bulging over a circle", HeiroPtr(ArcSegment(0, 0, via, -60, 60)), HeiroPtr(Circle(via + 10000, 0, 20000)),
       ContourPlace::kUnknown},
      {"arc bulging towards a circle", HeiroPtr(ArcSegment(0, 0, via, -60, 60)),
       HeiroPtr(Circle(via + 22500, 0, 20000)), ContourPlace::kApart},
      // An arc of 300 degrees closed by its chord: a ray from within it
      // passes the circle where the arc leaves off, or where it runs on
      // beyond half a turn.
      {"circle within a wide arc", HeiroPtr(Circle(-via / 2, 0, 5000)), HeiroPtr(ArcSegment(0, 0, via, 30, 330)),
       ContourPlace::kFirstInside},
      {"circle low within a wide arc", HeiroPtr(Circle(-via / 4, -via * 7 / 10, 2000)),
       HeiroPtr(ArcSegment(0, 0, via, 30, 330)), ContourPlace::kFirstInside},
      {"circle in the mouth of a wide arc", HeiroPtr(Circle(via * 19 / 20, 0, 2000)),
       HeiroPtr(ArcSegment(0, 0, via, 30, 330)), ContourPlace::kApart},
      {"rect in a rect", HeiroPtr(Rect(10000, 10000, 20000, 20000)), HeiroPtr(Rect(0, 0, 30000, 30000)),
       ContourPlace::kFirstInside},
      {"rect near a rect's edge", HeiroPtr(Rect(1000, 10000, 20000, 20000)), HeiroPtr(Rect(0, 0, 30000, 30000)),
       ContourPlace::kUnknown},
      {"rects side by side", HeiroPtr(Rect(0, 0, 10000, 10000)), HeiroPtr(Rect(12100, 5000, 20000, 20000)),
       ContourPlace::kApart},
      {"rects touching", HeiroPtr(Rect(0, 0, 10000, 10000)), HeiroPtr(Rect(10000, 0, 20000, 10000)),
       ContourPlace::kUnknown},
      // Boxes overlapping, the corner 2121 units from the band.
      {"diagonal band past a corner", HeiroPtr(Rect(0, 0, 10000, 10000)),
       HeiroPtr(Contour({{9000, 14000}, {14000, 9000}, {16000, 11000}, {11000, 16000}})), ContourPlace::kApart},
      {"diagonal band at a corner", HeiroPtr(Rect(0, 0, 10000, 10000)),
       HeiroPtr(Contour({{9000, 12500}, {12500, 9000}, {16000, 11000}, {11000, 16000}})), ContourPlace::kUnknown},
      {"circle by a band's side", HeiroPtr(Circle(0, 30000, 10000)),
       HeiroPtr(LineBandShape(nullptr, 0, -50000, 0, 50000, 0, 30000, kBandRoundEnds)), ContourPlace::kApart},
      {"circle over a band's end", HeiroPtr(Circle(60000, 0, 10000)),
       HeiroPtr(LineBandShape(nullptr, 0, -50000, 0, 50000, 0, 30000, kBandRoundEnds)), ContourPlace::kUnknown},
  };
  for (const Case& c : cases) {
    ContourPlace got = Place(c.a.get(), c.b.get());
    EXPECT_EQ(Name(got), std::string(Name(c.want))) << c.what;
    EXPECT_TRUE(UnionAgrees(c.a.get(), c.b.get(), got)) << c.what;
    EXPECT_TRUE(RowsAgree(c.a.get(), c.b.get(), got)) << c.what;
  }
  VoidBoolSetPlain(false);
}

// Pads, merged pads, antipads and bands scattered close together: wherever
// the clearance test is sure, the union and split agree with it.
TEST(ContourClearance, SurePlacesAgreeWithTheUnion) {
  LeakCheck leaks;
  VoidBoolSetPlain(true);
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto shape = [&](int32_t x, int32_t y, int32_t r) -> Heiro* {
    switch (pick(0, 3)) {
      case 0: return Circle(x, y, r, pick(0, 1) ? kHeiroArcCcw : kHeiroArcCw);
      case 1: {
        HeiroPtr a(Circle(x, y, r)), b(Circle(x + r, y + pick(-r, r), r));
        NurisPtr u(HeiroUnion(a.get(), b.get()));
        return HeiroDup((*(*u)[0])[0]);
      }
      case 2: return Rect(x - r, y - pick(r / 2, r), x + pick(r / 2, r), y + r);
      default: return LineBandShape(nullptr, 0, x, y, x + pick(-90000, 90000), y + pick(-90000, 90000), r, kBandRoundEnds);
    }
  };
  for (int n = 0; n < 600; ++n) {
    // The second shape near the first, at times within it.
    int32_t r = pick(20000, 120000), q = pick(3000, r);
    HeiroPtr a(shape(0, 0, r)), b(shape(pick(-2 * r, 2 * r), pick(-2 * r, 2 * r), q));
    if (pick(0, 1)) std::swap(a, b);
    ContourPlace got = Place(a.get(), b.get());
    EXPECT_TRUE(UnionAgrees(a.get(), b.get(), got)) << "pair " << n;
    EXPECT_TRUE(RowsAgree(a.get(), b.get(), got)) << "pair " << n;
  }
  VoidBoolSetPlain(false);
}

}  // namespace
