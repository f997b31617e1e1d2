/*
 * Checks the turning of points and the combined mirror and rotation packed in PlaceFlags. Angles
 * are plain degrees for the rotation functions and thousandths of a degree in MakePlaceFlags.
 * Mirroring comes before turning, the inverse reverses that order, and re-placing undoes the old
 * placement before it applies the new one.
 */
#include "core/base/geometry/rotation.h"

#include <gtest/gtest.h>

#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

TEST(Rotation, AboutTheOrigin) {
  struct Case {
    double t;
    FmtXY want;
  } cases[] = {{0, {10, 3}}, {90, {-3, 10}}, {180, {-10, -3}}, {45, {5, 9}}, {-90, {3, -10}}};
  for (const Case& c : cases) EXPECT_EQ(RotationAtGenten(10, 3, c.t), c.want) << c.t;
}

// At 30 degrees, 866.03 - 0.5 is 865.53 and 500 + 0.87 is 500.87, rounded to (866, 501).
TEST(Rotation, WholeDegreesCorrectOnceAndAreExactOnQuarters) {
  struct Case {
    int t;
    FmtXY want;
  } cases[] = {
      {0, {1000, 1}},     {90, {-1, 1000}},    {180, {-1000, -1}}, {270, {1, -1000}},
      {450, {-1, 1000}},  {-90, {1, -1000}},   {30, {866, 501}},
      // 720 is corrected once to 360 and rotated by the general formula,
      // which gives the point back.
      {720, {1000, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(RotationAtGenten2(1000, 1, c.t), c.want) << c.t;
  EXPECT_EQ(PointRotation(110, 100, 100, 100, 90), (FmtXY{100, 110}));
  EXPECT_EQ(PointRotation2(110, 100, 100, 100, 180.0), (FmtXY{90, 100}));
}

// (10, 0) mirrored is (-10, 0), and a quarter turn makes it (0, -10); turning first would end at
// (0, 10).
TEST(Placement, MirrorThenRotate) {
  struct Case {
    PlaceFlags f;
    FmtXY in, want;
  } cases[] = {
      {MakePlaceFlags(kPlaceMirrorX, 90000), {10, 0}, {0, -10}},
      {MakePlaceFlags(0, 90000), {10, 0}, {0, 10}},
      {MakePlaceFlags(kPlaceMirrorY, 0), {10, 5}, {10, -5}},
      {MakePlaceFlags(kPlaceMirrorX | kPlaceMirrorY, 0), {10, 5}, {-10, -5}},
      {MakePlaceFlags(0, -90000), {10, 0}, {0, -10}},  // the rotation is signed
      {900u * 25600u, {10, 0}, {0, 10}},  // a text's 90.0 degrees: 900 tenths stored as 900·25600
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MrrAndRotAtGenten(c.in.x, c.in.y, c.f), c.want);
    EXPECT_EQ(MrrAndRotAtGentenInv(c.want.x, c.want.y, c.f), c.in);
  }
  // 900 · 25600 equals 90000 · 256, so both notations read as the same 90 degrees.
  EXPECT_EQ(PlaceRotation(900u * 25600u), 90000);
}

TEST(Placement, RePlacingAboutABasePoint) {
  PlaceFlags plain = 0, turned = MakePlaceFlags(0, 90000), mirrored = MakePlaceFlags(kPlaceMirrorX, 0);
  EXPECT_EQ(MrrAndRotAtPoint(100, 100, 110, 100, plain, turned), (FmtXY{100, 110}));
  EXPECT_EQ(MrrAndRotAtPoint(100, 100, 100, 110, turned, plain), (FmtXY{110, 100}));
  EXPECT_EQ(MrrAndRotAtPoint(100, 100, 110, 105, plain, mirrored), (FmtXY{90, 105}));
  // The offset (10, 0) turns to (0, 10), giving (100, 110), and then the shift (5, -5) is added.
  EXPECT_EQ(SymPointMove(100, 100, 110, 100, 5, -5, plain, turned), (FmtXY{105, 105}));
}

TEST(Placement, SymbolMirrorUsesTheLowHalfOfTheWord) {
  int32_t x = 10, y = 0;
  sym_mir_rot(0x10000, 90000, 100, 200, &x, &y);  // high half only: no mirror
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 210);
  // The call changes x and y in place, so they are set again.
  x = 10, y = 0;
  sym_mir_rot(1, 90000, 100, 200, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 190);
}

}  // namespace
