// The QFP generator's geometry: pin order and positions, the rounding of the
// pitch products, chamfered silk, the body extent, line-mode and fill-mode
// pads and the shortened mask lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/dialogs/footprint/chi_gen_fixture.h"

namespace {

using namespace chigen_test;

TEST(ChiGenQfp, PinsRunCounterClockwiseFromTheBottomLeft) {
  const ChiGenPart part = Build(ChiGenKind::Qfp, Qfp(10, 10, 0.5, 1, 12));
  ASSERT_EQ(part.vias.size(), 40u);
  EXPECT_EQ(part.header.viaCount, 40);
  struct Case {
    int pin;
    XY at;
  };
  for (const Case c : {Case{1, {-225000, -550000}}, Case{10, {225000, -550000}}, Case{11, {550000, -225000}},
                       Case{21, {225000, 550000}}, Case{31, {-550000, 225000}}, Case{40, {-550000, -225000}}}) {
    const ChiViaRec& v = part.vias[size_t(c.pin - 1)];
    EXPECT_EQ(At(v), c.at) << c.pin;
    EXPECT_EQ(v.pinNo, c.pin);
    EXPECT_EQ(std::to_string(c.pin), v.pinName);
    EXPECT_EQ(v.viaNo, 5);
    EXPECT_EQ(v.flags, 1);
    EXPECT_EQ(v.defViaNo, -1);
  }
  ExpectCountsMatch(part);
  EXPECT_EQ(part.header.lineCount, 40);  // line mode, terminal only
  EXPECT_EQ(Body(part.header), (std::vector<int32_t>{-600000, -600000, 600000, 600000}));

  // One pin a side stands at the middle of its side.
  const ChiGenPart one = Build(ChiGenKind::Qfp, Qfp(1, 1, 0.5, 1, 12));
  ASSERT_EQ(one.vias.size(), 4u);
  const XY mid[4] = {{0, -550000}, {550000, 0}, {0, 550000}, {-550000, 0}};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(At(one.vias[i]), mid[i]) << i;
}

TEST(ChiGenQfp, PitchProductsTruncateAsDoubles) {
  // 3 x 0.3 x 100000 is 89999.99...: the fourth pin sits 89999 from the first.
  const ChiGenPart part = Build(ChiGenKind::Qfp, Qfp(4, 4, 0.3, 1, 12));
  EXPECT_EQ(part.vias[3].x - part.vias[0].x, 89999);
  EXPECT_EQ(part.vias[0].x, -44999);  // -h(u(0.9)) = -h(89999)

  // u truncates toward zero and saturates where 32 bits end.
  EXPECT_EQ(ChiGenU(3 * 0.3), 89999);
  EXPECT_EQ(ChiGenU(0.4 - 0.6), -19999);
  EXPECT_EQ(ChiGenU(1.00001), 100001);
  EXPECT_EQ(ChiGenU(1e300), INT32_MAX);
  EXPECT_EQ(ChiGenU(-1e300), INT32_MIN);
  EXPECT_EQ(ChiGenU(std::nan("")), 0);
  EXPECT_EQ(ChiGenH(-7), -3);
}

TEST(ChiGenQfp, SilkChamferAddsAFifthLineCountedInTheHeader) {
  ChiGenParam p = Qfp(2, 2, 0.5, 1, 12);
  p.silkLevel = 3, p.silkLine = 2, p.silkX = 10, p.silkY = 8, p.silkChamfer = 0.5;
  ChiGenPart part = Build(ChiGenKind::Qfp, p);
  ASSERT_EQ(part.silkLines.size(), 5u);
  const ChiLinRec& cut = part.silkLines[4];
  EXPECT_EQ(Ends(cut), (std::vector<int32_t>{-500000, -400000 + 50000, -500000 + 50000, -400000}));
  EXPECT_EQ(Extents(cut), (std::vector<int32_t>{50000, -50000, 70710}));
  EXPECT_EQ(cut.flags, 8);
  EXPECT_EQ(cut.level, 3);
  EXPECT_EQ(cut.lineNo, 3);  // the row index + 1
  EXPECT_EQ(cut.pinNo, -1);
  EXPECT_EQ(Ends(part.silkLines[0]), (std::vector<int32_t>{-450000, -400000, 500000, -400000}));
  EXPECT_EQ(Extents(part.silkLines[0]), (std::vector<int32_t>{950000, 0, 950000}));
  ExpectCountsMatch(part);
  EXPECT_EQ(part.header.lineCount, 8 + 5);

  // A chamfer below one design unit is no chamfer, for header and records alike.
  p.silkChamfer = 0.000004;
  part = Build(ChiGenKind::Qfp, p);
  EXPECT_EQ(part.silkLines.size(), 4u);
  ExpectCountsMatch(part);
}

TEST(ChiGenQfp, BodyExtentTakesTheLargerOfFrameSilkAndOutline) {
  ChiGenParam p = Qfp(10, 10, 0.5, 1, 12);
  p.silkLevel = 2, p.silkX = 20, p.silkY = 20;
  p.outlineLevel = 4, p.outlineX = 22, p.outlineY = 18;
  EXPECT_EQ(Body(Build(ChiGenKind::Qfp, p).header), (std::vector<int32_t>{-1100000, -1000000, 1100000, 1000000}));
  p.silkLevel = 0;  // the outline alone, 22 x 18 against the frame 12 x 12
  EXPECT_EQ(Body(Build(ChiGenKind::Qfp, p).header), (std::vector<int32_t>{-1100000, -900000, 1100000, 900000}));
}

TEST(ChiGenQfp, LineModePadsCoverTheTerminalFromTheFrameInward) {
  ChiGenParam p = Qfp(10, 10, 0.5, 1, 12);
  p.resistLevel = 7, p.resistLine = kRowOf04;
  const ChiGenPart part = Build(ChiGenKind::Qfp, p);
  ASSERT_EQ(part.padLines.size(), 80u);
  const ChiLinRec& bottom = part.padLines[0];
  EXPECT_EQ(Ends(bottom), (std::vector<int32_t>{-225000, -600000 + 10000, -225000, -600000 + 90000}));
  EXPECT_EQ(Extents(bottom), (std::vector<int32_t>{0, 80000, 80000}));
  const ChiLinRec& right = part.padLines[10];
  EXPECT_EQ(Ends(right), (std::vector<int32_t>{590000 - 80000, -225000, 590000, -225000}));
  EXPECT_EQ(Extents(right), (std::vector<int32_t>{80000, 0, 80000}));
  // The resist follows on the terminal's coordinates, numbered from 1 again.
  const ChiLinRec& resist = part.padLines[40];
  EXPECT_EQ(Ends(resist), Ends(bottom));
  EXPECT_EQ(resist.pinNo, 1);
  EXPECT_EQ(resist.level, 7);
  EXPECT_EQ(resist.lineNo, kRowOf04 + 1);
  EXPECT_EQ(resist.flags, 1);
  EXPECT_EQ(resist.minus1, -1);
  EXPECT_EQ(part.header.planeCount, 0);
}

TEST(ChiGenQfp, FillModeOpeningsGrowByHalfTheirWidthDifference) {
  ChiGenParam p = Qfp(10, 10, 0.5, 1, 12);
  p.padMode = 1;
  p.termWidth = 0.3, p.resistLevel = 6, p.resistWidth = 0.4, p.resistFill = 2;
  const ChiGenPart part = Build(ChiGenKind::Qfp, p);
  ASSERT_EQ(part.planes.size(), 80u);
  ExpectCountsMatch(part);
  EXPECT_EQ(part.header.lineCount, 0);
  // Pin 1's terminal: 30000 wide, from the frame (y = -600000) 100000 up.
  const ChiGenPlane& term = part.planes[0];
  EXPECT_EQ(Ends(term.points[0]), (std::vector<int32_t>{-240000, -600000, -210000, -600000}));
  EXPECT_EQ(term.head.hatch, 1);
  EXPECT_EQ(term.head.last, 3);
  EXPECT_EQ(term.head.pinNo, 1);
  EXPECT_EQ(term.head.net, -1);
  // Its resist: 40000 wide, 110000 long, reaching 5000 beyond the frame.
  const ChiGenPlane& resist = part.planes[40];
  EXPECT_EQ(resist.head.level, 6);
  EXPECT_EQ(resist.head.planeLineNo, 3);
  EXPECT_EQ(resist.head.pinNo, 1);
  const std::vector<std::vector<int32_t>> sides = {{-245000, -605000, -205000, -605000},
                                                   {-205000, -605000, -205000, -495000},
                                                   {-245000, -495000, -205000, -495000},
                                                   {-245000, -605000, -245000, -495000}};
  const std::vector<std::vector<int32_t>> extents = {
      {40000, 0, 40000}, {0, 110000, 110000}, {40000, 0, 40000}, {0, 110000, 110000}};
  const uint16_t flags[4] = {0x2000, 0x2000, 0x3000, 0x3600};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Ends(resist.points[i]), sides[i]) << i;
    EXPECT_EQ(Extents(resist.points[i]), extents[i]) << i;
    EXPECT_EQ(resist.points[i].flags, flags[i]) << i;
    EXPECT_EQ(resist.points[i].pinNo, 0) << i;
  }
  // The right column's pads lie across: fill direction 0, extents swapped.
  const ChiGenPlane& right = part.planes[10];
  EXPECT_EQ(right.head.hatch, 0);
  EXPECT_EQ(Extents(right.points[0]), (std::vector<int32_t>{100000, 0, 100000}));
  EXPECT_EQ(Ends(right.points[0]), (std::vector<int32_t>{500000, -240000, 600000, -240000}));
}

TEST(ChiGenQfp, ShortenedMaskLinesAloneMoveInward) {
  ChiGenParam p = Qfp(10, 10, 0.5, 1, 12);
  p.maskLevel = 8, p.maskLine = kRowOf02, p.maskShortenOn = 1, p.maskShorten = 0.1;
  p.otherLevel = 9, p.otherLine = kRowOf04;
  const ChiGenPart part = Build(ChiGenKind::Qfp, p);
  ASSERT_EQ(part.padLines.size(), 120u);
  const ChiLinRec& mask = part.padLines[40];
  EXPECT_EQ(Extents(mask), (std::vector<int32_t>{0, 60000, 60000}));
  EXPECT_EQ(mask.y1, -600000 + 20000);  // h(W) + S inside the frame
  EXPECT_EQ(mask.level, 8);
  // The other element goes back to the terminal's line.
  EXPECT_EQ(Ends(part.padLines[80]), Ends(part.padLines[0]));
}

}  // namespace
