// DXF files from an outside writer (tools/dxf_fixtures, written by ezdxf):
// R12 in Shift-JIS with a Japanese text, and R2000 with an LWPOLYLINE
// without a constant width, an MTEXT, a nested INSERT and a DIMENSION; and
// the text that the DXF output writes for figures, read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/tables/line_table.h"
#include "platform/text_file.h"
#include "tests/editor/exchange/dxf_in_fixture.h"

namespace {

using namespace dxf_test;
using DxfOutsideFiles = DxfDesign;

std::string Fixture(const char* name) {
  std::string data;
  EXPECT_EQ(plat::ReadTextFile(std::string(QT_TESTCASE_SOURCEDIR) + "/../tools/dxf_fixtures/" + name, &data), 0)
      << name;
  return data;
}

bool Has(const std::vector<Seg>& segs, Seg s) { return std::find(segs.begin(), segs.end(), s) != segs.end(); }

TEST_F(DxfOutsideFiles, AnR12FileInShiftJis) {
  EXPECT_EQ(Read(Fixture("r12_japanese.dxf"), 1), 1);
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(SegOf(f[0]), (Seg{1297, 0, 0, 1000000, 500000}));
  EXPECT_EQ(f[0].tableNo, 1);
  EXPECT_EQ(f[1].kind, 1314);
  EXPECT_EQ(f[1].p.centre.x, 2000000);
  EXPECT_EQ(f[1].length, 250000);
  EXPECT_EQ(SegOf(f[2]), (Seg{1314, 3500000, 0, 3000000, 500000}));
  const std::vector<TextRec> t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].x, 100000);
  EXPECT_EQ(t[0].y, 200000);
  EXPECT_EQ(t[0].height, 200000);
  ASSERT_EQ(t[0].count, 6);
  const std::string nihon = plat::ToSjis("日");
  EXPECT_EQ(t[0].codes[0], static_cast<uint8_t>(nihon[0]) * 256 + static_cast<uint8_t>(nihon[1]));
  EXPECT_EQ(t[0].codes[5], 'C');
}

TEST_F(DxfOutsideFiles, AnR2000FileWithBlocksAndADimension) {
  EXPECT_EQ(Read(Fixture("r2000_mixed.dxf"), 1), 1);
  const std::vector<Seg> s = Segs(Figures());
  // The polyline, closed.
  EXPECT_TRUE(Has(s, {1297, 0, 0, 1000000, 0}));
  EXPECT_TRUE(Has(s, {1297, 1000000, 0, 1000000, 1000000}));
  EXPECT_TRUE(Has(s, {1297, 1000000, 1000000, 0, 0}));
  // INNER in OUTER, turned by OUTER's 90°: the nested point is not turned.
  EXPECT_TRUE(Has(s, {1297, 10200000, 10000000, 10200000, 10100000})) << ::testing::PrintToString(s);
  // The dimension's block: its dimension line at y = -5.
  EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const Seg& g) { return g.y1 == -500000 && g.y2 == -500000; }));
  // And what follows them all.
  EXPECT_TRUE(Has(s, {1297, 5000000, 5000000, 6000000, 5000000}));
  const std::vector<TextRec> t = Texts();
  ASSERT_GE(t.size(), 1u);
  EXPECT_EQ(t[0].x, 500000);
  EXPECT_EQ(t[0].count, 5);
}

// LWPOLYLINEs with bulges and widths, and MTEXTs at their attachment points,
// as ezdxf writes them.
TEST_F(DxfOutsideFiles, AnR2000FileOfBulgesWidthsAndAttachedTexts) {
  EXPECT_EQ(Read(Fixture("r2000_bulges_widths.dxf"), 1), 1);
  const std::vector<QNFigRec> f = Figures();
  const std::vector<Seg> s = Segs(f);
  // The slot: its sides and both half circles, the second closing it.
  const std::vector<Seg> slot = {{1297, 0, 0, 1000000, 0},
                                 {1314, 1000000, 0, 1000000, 600000},
                                 {1297, 1000000, 600000, 0, 600000},
                                 {1314, 0, 600000, 0, 0}};
  ASSERT_GE(s.size(), 7u) << ::testing::PrintToString(s);
  EXPECT_EQ(std::vector<Seg>(s.begin(), s.begin() + 4), slot);
  EXPECT_EQ(f[1].p.centre.y, 300000);
  EXPECT_EQ(f[3].length, 300000);
  // The clockwise quarter turn at its constant width, then the two widths.
  void* lines = TLL_Get_TllClass();
  EXPECT_EQ(s[4], (Seg{1313, 2000000, 0, 2500000, 500000}));
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[4].tableNo), 30000);
  EXPECT_EQ(s[5], (Seg{1297, 3000000, 0, 3500000, 0}));
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[5].tableNo), 25000);
  EXPECT_EQ(s[6], (Seg{1297, 3500000, 0, 4000000, 0}));
  EXPECT_EQ(TLL_Get_ZLinWidth(lines, f[6].tableNo), 50000);
  EXPECT_EQ(s.size(), 7u);
  // Top left at (50, 10): the text hangs below its insertion point; bottom
  // left at (50, 70) stands on it.
  const std::vector<TextRec> t = Texts();
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[0].x, 5000000);
  EXPECT_EQ(t[0].y, 800000);
  EXPECT_EQ(t[6].x, 5000000);
  EXPECT_EQ(t[6].y, 7000000);
  EXPECT_LT(t[8].x, t[7].x);
  EXPECT_LT(t[7].x, t[6].x);
}

// The DXF output's own templates (CR LF, six decimals, layer "0-0"): lines,
// arcs and circles read back onto an empty level within one design unit.
TEST_F(DxfOutsideFiles, WhatTheDxfOutputWritesReadsBack) {
  const std::string out =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
      "  0\r\nLINE\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n 10\r\n1.234560\r\n 20\r\n-2.000000\r\n"
      " 11\r\n30.000010\r\n 21\r\n4.500000\r\n"
      "  0\r\nARC\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n 10\r\n5.000000\r\n 20\r\n5.000000\r\n"
      " 40\r\n2.500000\r\n 50\r\n30.000000\r\n 51\r\n210.000000\r\n"
      "  0\r\nCIRCLE\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n 10\r\n-3.000000\r\n 20\r\n7.000000\r\n"
      " 40\r\n1.000000\r\n"
      "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  Read(DxfTextModeBytes(out));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(SegOf(f[0]), (Seg{1297, 123456, -200000, 3000001, 450000}));
  const double c = std::cos(30 * 3.141592653589794 / 180) * 250000;
  EXPECT_NEAR(f[1].u.ends.x1, 500000 + c, 1.0);
  EXPECT_NEAR(f[1].u.ends.y1, 500000 + 125000, 1.0);
  EXPECT_NEAR(f[1].u.ends.x2, 500000 - c, 1.0);
  EXPECT_NEAR(f[1].u.ends.y2, 500000 - 125000, 1.0);
  EXPECT_EQ(f[2].p.centre.x, -300000);
  EXPECT_EQ(f[2].length, 100000);
  EXPECT_TRUE(log.empty());
}

}  // namespace
