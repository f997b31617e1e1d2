/*
 * Pins the clearance checks between pads that are holes, circles, rectangles or oblongs, and the
 * switch that turns checking on for a level. A pair and a fresh result record go into
 * drcCheck_PadPad, which returns 0 for no finding, 1 for a contact with its distance, or 7 for a
 * mis-connection. The functions for single shape pairs are called directly where the recorded
 * points or repeated findings matter. The level tests share one installed reader and therefore
 * reset it around each test.
 */
#include "core/base/check/pad_checks.h"

#include <gtest/gtest.h>

#include "core/base/check/level_mode.h"
#include "tests/core/base/check/check_test_util.h"

namespace {

// One pair of pads with the two limits handed to Result(). The gap is measured from edge to edge,
// so it is negative where the pads overlap.
struct PairCase {
  const char* what;
  DrcPadShape a, b;
  int32_t c, t;
  int code;
  int32_t gap;  // checked when code is 1
};

void ExpectPairs(const PairCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const PairCase& k = cases[i];
    // Each case needs its own record, because a finding already held there can change what the
    // next call returns.
    DrcCheckResult r = Result(k.c, k.t);
    EXPECT_EQ(drcCheck_PadPad(k.a, k.b, &r), k.code) << k.what;
    // The distance is compared for contacts only. After a 7 it may be 0 or still the initial
    // value, depending on the shape pair.
    if (k.code == kDrcContact) {
      EXPECT_EQ(r.distance, k.gap) << k.what;
    }
  }
}

// The gap is the centre distance less both radii, and it must be smaller than C: 260 apart leaves
// 60, which C 60 does not report. An overlap up to T is still a contact, so with T 10 a gap of -5
// gives 1 and -15 gives 7. At C 51 a gap of 50 is found on a shared x or y but not diagonally. A
// hole gives 7 when it lies wholly inside the pad (60 + 30 < 100), and 1 when it crosses the edge
// (75 + 30 > 100).
TEST(PadPad, RoundPads) {
  const PairCase cases[] = {
      {"250 apart diagonally, C 60", Round(100, 0, 0), Round(100, 150, 200), 60, 0, 1, 50},
      {"250 apart diagonally, C 51", Round(100, 0, 0), Round(100, 150, 200), 51, 0, 0, 0},
      {"250 apart on a shared x, C 51", Round(100, 0, 0), Round(100, 0, 250), 51, 0, 1, 50},
      {"250 apart on a shared y, C 51", Round(100, 0, 0), Round(100, -250, 0), 51, 0, 1, 50},
      {"195 apart, T 10: slight overlap", Round(100, 0, 0), Round(100, 0, 195), 60, 10, 1, -5},
      {"195 apart diagonally, T 10", Round(100, 0, 0), Round(100, 117, 156), 60, 10, 1, -5},
      {"185 apart, T 10: mis-connection", Round(100, 0, 0), Round(100, 0, 185), 60, 10, 7, 0},
      {"out of reach", Round(100, 0, 0), Round(100, 0, 260), 60, 0, 0, 0},
      {"hole 60 inside a pad", Pad(kPadHole, 30, 0, 0, 0), Round(100, 60, 0), 20, 0, 7, 0},
      {"hole 75 off a pad's centre", Pad(kPadHole, 30, 0, 0, 0), Round(100, 75, 0), 20, 0, 1, -55},
      {"pad and hole either way round", Round(100, 75, 0), Pad(kPadHole, 30, 0, 0, 0), 20, 0, 1, -55},
  };
  ExpectPairs(cases, std::size(cases));
}

TEST(PadPad, EqualCentresAreAMisconnectionForEveryShapePair) {
  // The loops rely on the shape constants being consecutive, with the shapes that have two sizes
  // starting at kPadRect. The others get 0 as their second size.
  for (int16_t sa = kPadHole; sa <= kPadOblong; ++sa)
    for (int16_t sb = kPadHole; sb <= kPadOblong; ++sb) {
      DrcCheckResult r = Result(10);
      EXPECT_EQ(drcCheck_PadPad(Pad(sa, 50, sa >= kPadRect ? 80 : 0, 7, 7), Pad(sb, 60, sb >= kPadRect ? 30 : 0, 7, 7), &r), 7)
          << sa << "/" << sb;
    }
  // These two would overlap by 40 if the first were round, so the 0 comes from the unknown shape
  // and not from the distance.
  DrcCheckResult r = Result(10);
  EXPECT_EQ(drcCheck_PadPad(Pad(9, 50, 50, 0, 0), Round(50, 60, 0), &r), 0);  // not a shape
}

// The points lie on the two edges along the line of centres. For (150, 200) the direction is (0.6,
// 0.8), so the first is (60, 80) and the second is (150 - 60, 200 - 80) = (90, 120), which are 50
// apart.
TEST(PadPad, RecordedPointsFaceEachOther) {
  DrcCheckResult r = Result(60);
  ASSERT_EQ(drcCpCp_Check(Round(100, 0, 0), Round(100, 150, 200), &r), 1);
  EXPECT_EQ(r.distance, 50);
  EXPECT_EQ(r.ax, 60);
  EXPECT_EQ(r.ay, 80);
  EXPECT_EQ(r.bx, 90);
  EXPECT_EQ(r.by, 120);
  r = Result(60);
  ASSERT_EQ(drcCpCp_Check(Round(100, 0, 0), Round(100, 0, 250), &r), 1);
  EXPECT_EQ(r.ay, 100);
  EXPECT_EQ(r.by, 150);
  r = Result(60, 10);
  ASSERT_EQ(drcCpLp_Check(Round(100, 0, 0), Pad(kPadOblong, 100, 100, 0, 185), &r), 7);  // an improving 7: distance 0, no points
  EXPECT_EQ(r.distance, 0);
  EXPECT_EQ(r.ay, 0);
  EXPECT_EQ(r.by, 0);
}

TEST(PadPad, RepeatedFindingsAreReportedByTheirRules) {
  // The caller raises the error class after a finding; the same finding then
  // does not improve the record any more.
  DrcCheckResult r = Result(60);
  EXPECT_EQ(drcCpCp_Check(Round(100, 0, 0), Round(100, 0, 250), &r), 1);
  r.errorClass = 1;
  EXPECT_EQ(drcCpCp_Check(Round(100, 0, 0), Round(100, 0, 250), &r), 0);

  // The straight side of an oblong and the side of a rectangle return 1 again on the repeat, where
  // two circles return 0.
  DrcCheckResult o = Result(60);
  const DrcPadShape oblong = Pad(kPadOblong, 50, 150, 0, 0);
  EXPECT_EQ(drcCpLp_Check(Round(50, 140, 0), oblong, &o), 1);
  o.errorClass = 1;
  EXPECT_EQ(drcCpLp_Check(Round(50, 140, 0), oblong, &o), 1);

  DrcCheckResult d = Result(60);
  const DrcPadShape rect = Pad(kPadRect, 100, 100, 0, 0);
  EXPECT_EQ(drcCpDp_Check(Round(50, 0, 200), rect, &d), 1);
  d.errorClass = 1;
  EXPECT_EQ(drcCpDp_Check(Round(50, 0, 200), rect, &d), 1);
}

// Sizes are half extents, so this rectangle spans -100 to 100 on both axes. Beside a side the gap
// runs along one axis: 190 - 100 - 50 = 40. Off a corner it is the distance to that corner less
// the radius: (160, 160) is 84.85 away, which leaves 34.85 and is recorded as 35. A hole is a
// mis-connection only when wholly inside: at y 60 it reaches 90, at y 80 it reaches 110 and gives
// -50.
TEST(PadPad, RoundAgainstRectangle) {
  const DrcPadShape rect = Pad(kPadRect, 100, 100, 0, 0);
  const PairCase cases[] = {
      {"above the rectangle", Round(50, 0, 200), rect, 60, 0, 1, 50},
      {"beside it", Round(50, -190, 30), rect, 60, 0, 1, 40},
      {"overlapping its side", Round(50, 0, 140), rect, 60, 0, 7, 0},
      {"off a corner, within reach", Round(50, 160, 160), rect, 60, 0, 1, 35},
      {"off a corner, out of reach", Round(50, 200, 200), rect, 60, 0, 0, 0},
      {"on a corner", Round(50, 120, 120), rect, 60, 0, 7, 0},
      {"hole inside", Pad(kPadHole, 30, 0, 0, 60), rect, 60, 0, 7, 0},
      {"hole across the side", Pad(kPadHole, 30, 0, 0, 80), rect, 60, 0, 1, -50},
      {"rectangle first", rect, Round(50, 0, 200), 60, 0, 1, 50},
  };
  ExpectPairs(cases, std::size(cases));
  DrcCheckResult r = Result(60);
  drcCpDp_Check(Round(50, 160, 160), rect, &r);
  EXPECT_EQ(r.ax, 100);  // the corner, then the pad's edge toward it
  EXPECT_EQ(r.ay, 100);
  // The edge point is 160 - 50 / sqrt(2) = 124.64, rounded to 125. The a point belongs to the
  // rectangle although the round pad is passed first.
  EXPECT_EQ(r.bx, 125);
  EXPECT_EQ(r.by, 125);
  r = Result(60);
  EXPECT_EQ(drcCpDp_Check(Round(50, 0, 140), rect, &r), 7);
  EXPECT_EQ(r.distance, INT32_MAX);  // a 7 leaves the record alone
}

// When the rectangles are apart on both axes, the gap is the distance between the nearest corners.
// At (190, 190) it is 40 on each axis, so 56.57 is recorded as 57; at (200, 200) it is 70.7 and
// beyond C.
TEST(PadPad, RectangleAgainstRectangle) {
  const DrcPadShape b = Pad(kPadRect, 100, 100, 0, 0);
  auto a = [](int32_t x, int32_t y) { return Pad(kPadRect, 50, 50, x, y); };
  const PairCase cases[] = {
      {"above", a(0, 200), b, 60, 0, 1, 50},
      {"beside", a(200, 0), b, 60, 0, 1, 50},
      {"overlapping", a(100, 100), b, 60, 0, 7, 0},
      {"corner to corner within C", a(190, 190), b, 60, 0, 1, 57},
      {"corner to corner beyond C", a(200, 200), b, 60, 0, 0, 0},
      {"widths overlap beyond the tolerance", a(140, 200), b, 60, 20, 1, 50},
      {"heights overlap beyond the tolerance", a(200, 140), b, 60, 20, 1, 50},
      {"slight overlap within the tolerance", a(0, 145), b, 60, 20, 1, -5},
  };
  ExpectPairs(cases, std::size(cases));
}

// An oblong is a straight part with a round cap at each end. The upright one has cap centres at y
// -100 and 100 with radius 50, so a circle at y 250 leaves 250 - 100 - 50 - 50 = 50.
TEST(PadPad, RoundAgainstOblong) {
  const DrcPadShape upright = Pad(kPadOblong, 50, 150, 0, 0), lying = Pad(kPadOblong, 150, 50, 0, 0);
  const PairCase cases[] = {
      {"beyond the upper cap", Round(50, 0, 250), upright, 60, 0, 1, 50},
      {"beside the straight part", Round(50, 140, 0), upright, 60, 0, 1, 40},
      {"touching the straight part", Round(50, 90, 0), upright, 60, 0, 7, 0},
      {"beyond the right cap", Round(50, 250, 0), lying, 60, 0, 1, 50},
      {"above the straight part", Round(50, 0, -140), lying, 60, 0, 1, 40},
      {"out of reach", Round(50, 0, 260), upright, 60, 0, 0, 0},
  };
  ExpectPairs(cases, std::size(cases));
  // An oblong with u = v is a circle: the result of two circles.
  for (int32_t y : {150, 195, 209, 250, 300}) {
    DrcCheckResult r1 = Result(60), r2 = Result(60);
    EXPECT_EQ(drcCpLp_Check(Round(100, 0, 0), Pad(kPadOblong, 100, 100, 30, y), &r1),
              drcCpCp_Check(Round(100, 0, 0), Round(100, 30, y), &r2))
        << y;
    // The distances must agree for misses and mis-connections too, not only for contacts.
    EXPECT_EQ(r1.distance, r2.distance) << y;
  }
}

TEST(PadPad, RectangleAgainstOblong) {
  const DrcPadShape upright = Pad(kPadOblong, 50, 150, 0, 0);
  auto rect = [](int32_t x, int32_t y) { return Pad(kPadRect, 50, 50, x, y); };
  const PairCase cases[] = {
      {"beside the straight part", rect(140, 0), upright, 60, 0, 1, 40},
      {"beyond the cap", rect(0, 250), upright, 60, 0, 1, 50},
      {"overlapping", rect(90, 0), upright, 60, 0, 7, 0},
      {"round oblong", rect(0, 200), Pad(kPadOblong, 100, 100, 0, 0), 60, 0, 1, 50},
      {"lying oblong, above", rect(0, 140), Pad(kPadOblong, 150, 50, 0, 0), 60, 0, 1, 40},
  };
  ExpectPairs(cases, std::size(cases));
  DrcCheckResult r = Result(60);
  drcDpLp_Check(rect(140, 0), upright, &r);
  EXPECT_EQ(r.ay, 50);  // at the rectangle's top, which lies within the straight part
  EXPECT_EQ(r.by, 50);
  // The rectangle's left side is at 140 - 50 = 90 and the oblong's right side at 50, which makes
  // the gap of 40.
  EXPECT_EQ(r.ax, 90);
  EXPECT_EQ(r.bx, 50);
}

// The nearest parts decide the gap. The lying oblong at (250, 50) has its left cap centre at (150,
// 50), level with the upright one's straight part, so the gap is 150 - 50 - 50 = 50.
TEST(PadPad, OblongAgainstOblong) {
  auto up = [](int32_t x, int32_t y) { return Pad(kPadOblong, 50, 150, x, y); };
  auto lie = [](int32_t x, int32_t y) { return Pad(kPadOblong, 150, 50, x, y); };
  const PairCase cases[] = {
      {"upright side by side", up(0, 0), up(140, 50), 60, 0, 1, 40},
      {"upright end to end", up(0, 0), up(0, 350), 60, 0, 1, 50},
      {"upright and lying", up(0, 0), lie(250, 50), 60, 0, 1, 50},
      {"lying and upright", lie(0, 0), up(250, 0), 60, 0, 1, 50},
      {"lying side by side", lie(0, 0), lie(50, 140), 60, 0, 1, 40},
      {"round first", Pad(kPadOblong, 50, 50, 140, 0), up(0, 0), 60, 0, 1, 40},
      {"crossed", up(0, 0), lie(0, 0), 60, 0, 7, 0},
  };
  ExpectPairs(cases, std::size(cases));
  // Side by side: the round stand-in sits at the first one's upper straight
  // end, which lies within the second's straight part.
  DrcCheckResult r = Result(60);
  drcLpLp_Check(up(0, 0), up(140, 50), &r);
  EXPECT_EQ(r.ax, 50);
  EXPECT_EQ(r.ay, 100);
  EXPECT_EQ(r.bx, 90);
  EXPECT_EQ(r.by, 100);
}

class LevelMode : public ::testing::Test {
 protected:
  // A design made by an earlier test left the level table's reader installed
  // (its module init installs it for the process).
  void SetUp() override { DRC_SetLevelFlagsReader(nullptr); }
  void TearDown() override { DRC_SetLevelFlagsReader(nullptr); }
  // Level 1 has bit 2 alone, level 2 has the bits below it, and other levels have the low 16 bits
  // set. The table pointer is ignored.
  static uint32_t Flags(const void*, int16_t level) { return level == 1 ? 0x4 : level == 2 ? 0x3 : 0xFFFF; }
};

// The result is inverted against the flag: 0 means the level is checked and 1 means it is not.
TEST_F(LevelMode, BitTwoOfTheLevelFlagsTurnsTheCheckOn) {
  const int table = 0;
  EXPECT_EQ(DRC_Get_DrcMode(&table, 1), 1);  // no reader installed: not checked
  DRC_SetLevelFlagsReader(&Flags);
  EXPECT_EQ(DRC_Get_DrcMode(&table, 1), 0);
  EXPECT_EQ(DRC_Get_DrcMode(&table, 2), 1);
  EXPECT_EQ(DRC_Get_DrcMode(&table, 3), 0);
  // Flags would report bit 2 for level 1 whatever the pointer, so the 1 shows that a null table is
  // turned down before the reader's answer counts.
  EXPECT_EQ(DRC_Get_DrcMode(nullptr, 1), 1);
}

}  // namespace
