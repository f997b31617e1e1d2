// The SOP generator's geometry: two rows of pins, the half circles of silk
// and outline (header counts always equal to the records), the extent and
// fill-mode openings.
#include <gtest/gtest.h>

#include "tests/dialogs/footprint/chi_gen_fixture.h"

namespace {

using namespace chigen_test;

ChiGenParam Sop(int32_t n, double pitch, double len, double y) {
  ChiGenParam p = Param();
  p.pinCountX = n, p.pitch = pitch, p.termLen = len, p.termSpanY = y;
  return p;
}

TEST(ChiGenSop, RowOneRunsRightwardBelowRowTwoBackAbove) {
  const ChiGenPart part = Build(ChiGenKind::Sop, Sop(4, 1.27, 1.5, 6));
  ASSERT_EQ(part.vias.size(), 8u);
  const XY want[8] = {{-190500, -225000}, {-63500, -225000}, {63500, -225000}, {190500, -225000},
                      {190500, 225000},   {63500, 225000},   {-63500, 225000}, {-190500, 225000}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(At(part.vias[i]), want[i]) << i;
    EXPECT_EQ(part.vias[i].pinNo, int16_t(i + 1));
  }
  ExpectCountsMatch(part);
  // Row lines: from the outer end y = -H inward over L, the line's ends included.
  EXPECT_EQ(Ends(part.padLines[0]), (std::vector<int32_t>{-190500, -290000, -190500, -160000}));
  EXPECT_EQ(Ends(part.padLines[4]), (std::vector<int32_t>{190500, 160000, 190500, 290000}));
  // No silk or outline: n x P by Y.
  EXPECT_EQ(Body(part.header), (std::vector<int32_t>{-254000, -300000, 254000, 300000}));

  const ChiGenPart one = Build(ChiGenKind::Sop, Sop(1, 1.27, 1.5, 6));
  ASSERT_EQ(one.vias.size(), 2u);
  EXPECT_EQ(At(one.vias[0]), (XY{0, -225000}));
  EXPECT_EQ(At(one.vias[1]), (XY{0, 225000}));
}

TEST(ChiGenSop, SilkRadiusShapesTheLeftSide) {
  struct Case {
    double radius;
    size_t records;
    uint16_t fourthFlags;
  };
  for (const Case c : {Case{0, 4, 8}, Case{2, 4, 0x88}, Case{1, 6, 0x88}, Case{0.000004, 4, 8}}) {
    ChiGenParam p = Sop(4, 1.27, 1.5, 6);
    p.padMode = 1, p.termWidth = 0.6;
    p.silkLevel = 2, p.silkX = 6, p.silkY = 4, p.silkChamfer = c.radius;
    p.outlineLevel = 3, p.outlineX = 6, p.outlineY = 4, p.outlineChamfer = c.radius;
    const ChiGenPart part = Build(ChiGenKind::Sop, p);
    ASSERT_EQ(part.silkLines.size(), c.records) << c.radius;
    EXPECT_EQ(part.outlineLines.size(), c.records) << c.radius;
    EXPECT_EQ(part.silkLines[3].flags, c.fourthFlags) << c.radius;
    ExpectCountsMatch(part);
  }
  // Silk 6 x 4 with radius 1: the arc around the side's middle and two short lines.
  ChiGenParam p = Sop(4, 1.27, 1.5, 6);
  p.silkLevel = 2, p.silkX = 6, p.silkY = 4, p.silkChamfer = 1;
  const ChiGenPart part = Build(ChiGenKind::Sop, p);
  const auto& s = part.silkLines;
  EXPECT_EQ(Ends(s[3]), (std::vector<int32_t>{-300000, -100000, -300000, 100000}));
  EXPECT_EQ(Extents(s[3]), (std::vector<int32_t>{-300000, 0, 100000}));  // centre, radius
  EXPECT_EQ(Ends(s[4]), (std::vector<int32_t>{-300000, -100000, -300000, -200000}));
  EXPECT_EQ(Extents(s[4]), (std::vector<int32_t>{0, 100000, 100000}));
  EXPECT_EQ(Ends(s[5]), (std::vector<int32_t>{-300000, 100000, -300000, 200000}));
  // A radius of half the side: one half circle over the whole side, radius h(SY).
  p.silkChamfer = 2;
  const ChiGenPart whole = Build(ChiGenKind::Sop, p);
  EXPECT_EQ(Ends(whole.silkLines[3]), (std::vector<int32_t>{-300000, -200000, -300000, 200000}));
  EXPECT_EQ(Extents(whole.silkLines[3]), (std::vector<int32_t>{-300000, 0, 200000}));
  // Silk larger than the rows: its size is the extent.
  EXPECT_EQ(Body(whole.header), (std::vector<int32_t>{-300000, -300000, 300000, 300000}));
}

TEST(ChiGenSop, ExtentAndShortenedMaskLines) {
  ChiGenParam p = Sop(4, 1.27, 1.5, 6);
  p.silkLevel = 2, p.silkX = 6, p.silkY = 4;
  p.outlineLevel = 3, p.outlineX = 7, p.outlineY = 3;
  // The larger X of silk and outline; Y is larger than both.
  EXPECT_EQ(Body(Build(ChiGenKind::Sop, p).header), (std::vector<int32_t>{-350000, -300000, 350000, 300000}));

  p.resistLevel = 4, p.maskLevel = 5, p.maskLine = kRowOf04, p.maskShortenOn = 1, p.maskShorten = 0.2;
  const ChiGenPart part = Build(ChiGenKind::Sop, p);
  ASSERT_EQ(part.padLines.size(), 24u);
  EXPECT_EQ(Ends(part.padLines[8]), Ends(part.padLines[0]));  // resist on the terminal's line
  // Mask: 150000 - 40000 - 2 x 20000 long, h(W) + S = 40000 inside y = -H.
  EXPECT_EQ(Ends(part.padLines[16]), (std::vector<int32_t>{-190500, -260000, -190500, -190000}));
  EXPECT_EQ(Ends(part.padLines[20]), (std::vector<int32_t>{190500, 190000, 190500, 260000}));
}

TEST(ChiGenSop, FillModeOpeningsReachBeyondTheOuterEnds) {
  ChiGenParam p = Sop(4, 1.27, 1.5, 6);
  p.padMode = 1, p.termWidth = 0.6, p.resistLevel = 5, p.resistWidth = 0.8;
  const ChiGenPart part = Build(ChiGenKind::Sop, p);
  ASSERT_EQ(part.planes.size(), 16u);
  const ChiGenPlane& resist = part.planes[8];
  EXPECT_EQ(Extents(resist.points[0]), (std::vector<int32_t>{80000, 0, 80000}));
  EXPECT_EQ(Extents(resist.points[1]), (std::vector<int32_t>{0, 170000, 170000}));
  EXPECT_EQ(resist.points[0].y1, -300000 - 10000);
  EXPECT_EQ(resist.head.hatch, 1);
  // Row 2's opening ends 10000 beyond y = H.
  EXPECT_EQ(part.planes[12].points[2].y1, 300000 + 10000);
}

}  // namespace
