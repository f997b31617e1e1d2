// DXF texts into figure texts (pieces of 60 bytes, angles in blocks, missing
// glyphs) and the reader's logging, block angles and nesting, and hostile
// inputs that must end the run with every record complete.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/exchange/dxf_in_text.h"
#include "tests/editor/exchange/dxf_in_fixture.h"

namespace {

using namespace dxf_test;
using DxfTexts = DxfDesign;
using DxfReader = DxfDesign;

std::string Text(const std::string& value, const char* angle = "0") {
  return "0\nTEXT\n10\n0\n20\n0\n40\n1\n50\n" + std::string(angle) + "\n1\n" + value + "\n";
}
std::string Block(const char* name, const std::string& body) {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n" + std::string(name) + "\n10\n0\n20\n0\n" + body +
         "0\nENDBLK\n0\nENDSEC\n";
}
int Bytes(const TextRec& t) {
  int n = 0;
  for (int i = 0; i < t.count; ++i) n += t.codes[i] > 0xFF ? 2 : 1;
  return n;
}

TEST_F(DxfTexts, A130ByteTextIsThreePiecesPlacedOneAfterTheOther) {
  Read(Entities(Text(std::string(130, 'A'))));
  const std::vector<TextRec> t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(Bytes(t[0]), 60);
  EXPECT_EQ(Bytes(t[1]), 60);
  EXPECT_EQ(Bytes(t[2]), 10);
  EXPECT_EQ(t[0].x, 0);
  EXPECT_GT(t[1].x, t[0].x);
  EXPECT_EQ(t[2].x - t[1].x, t[1].x - t[0].x);
  EXPECT_EQ(t[1].y, 0);
}

TEST_F(DxfTexts, ADoubleByteCharacterAtByte60StaysWholeAKatakanaEndsThePiece) {
  struct Case {
    std::string value;
    int first, second;
  };
  const std::string kanji = plat::ToSjis("漢");
  for (const Case& c : {Case{std::string(59, 'A') + kanji + "BC", 61, 2},
                        Case{std::string(59, 'A') + "\xB1" + "BC", 60, 2}}) {
    SetUp();
    Read(Entities(Text(c.value)));
    const std::vector<TextRec> t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(Bytes(t[0]), c.first);
    EXPECT_EQ(Bytes(t[1]), c.second);
    TearDown();
  }
  SetUp();
}

// Two bytes left for the last counted piece of 121 bytes: a double-byte
// character at byte 120 takes them, and no empty text follows.
TEST_F(DxfTexts, NoEmptyTextForAnEmptyLastPiece) {
  const std::string kanji = plat::ToSjis("漢");
  Read(Entities(Text(std::string(59, 'A') + kanji + std::string(59, 'B') + kanji)));
  EXPECT_EQ(Texts().size(), 2u);
  Read(Entities(Text("")));
  EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(DxfTexts, AMissingGlyphIsLoggedWithItsLineAndTheTextIsMade) {
  std::string padding;
  for (int i = 0; i < 53; ++i) padding += "999\nx\n";  // lines 5..110: ignored pairs
  Read("0\nSECTION\n2\nENTITIES\n" + padding + "0\nTEXT\n10\n0\n20\n0\n40\n1\n1\nA\x7F\n0\nENDSEC\n");
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_NE(LogText().find("L120: 文字ﾌｫﾝﾄ無し ｺｰﾄﾞ 7f"), std::string::npos) << LogText();
  EXPECT_EQ(DxfInRun().skipped, 1);
}

TEST_F(DxfTexts, MTextDropsOnlyTheAlignmentPrefix) {
  std::string a = "\\A1;Hello", b = "{\\A1;Hi}";
  DxfMTextStripPrefix(a);
  DxfMTextStripPrefix(b);
  EXPECT_EQ(a, "Hello");
  EXPECT_EQ(b, "{\\A1;Hi}");
}

TEST_F(DxfTexts, InABlockAtNinetyATextKeepsItsAngleAnMTextAddsTheInsertsAngle) {
  const std::string body = "0\nTEXT\n10\n10\n20\n0\n40\n1\n50\n90\n1\nT\n0\nMTEXT\n10\n10\n20\n0\n40\n1\n50\n90\n1\nM\n";
  Read(Block("B", body) + Entities("0\nINSERT\n2\nB\n10\n0\n20\n0\n50\n90\n"));
  const std::vector<TextRec> t = Texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(PlaceRotation(t[0].flags), 90000);
  EXPECT_EQ(PlaceRotation(t[1].flags), 180000);
  for (const TextRec& r : t) {
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 1000000);
  }
}

TEST_F(DxfReader, NamesAfterTheEntitiesAreLoggedWithTheirLineNumbers) {
  Read("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\n"
       "DICTIONARY\n5\nC\n0\nENDSEC\n0\nEOF\n");
  // "SECTION" follows a "0"; the "2" of the section name drops "OBJECTS".
  EXPECT_EQ(LogText(), "L 20: SECTION\nL 24: DICTIONARY\n");
  EXPECT_EQ(Figures().size(), 1u);
}

TEST_F(DxfReader, ScaleFactorsAreLoggedAndNotApplied) {
  Read(Block("B", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n") +
       Entities("0\nINSERT\n2\nB\n10\n0\n20\n0\n41\n2.0\n42\n1.0\n0\n"));
  EXPECT_EQ(LogText(), "B, X尺度2.0\n\nB, Y尺度1.0\n\n");
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 100000, 0}}));
}

// An MTEXT's attachment point says where its insertion point lies on the
// text: the text starts back along its line by none, half or all of its
// advance, and lower by none, half or all of its height, turned with it.
TEST_F(DxfTexts, AnMTextIsPlacedByItsAttachmentPoint) {
  auto mtext = [](int attachment, const char* angle, const char* x) {
    return "0\nMTEXT\n10\n" + std::string(x) + "\n20\n10\n40\n2\n50\n" + angle + "\n71\n" +
           std::to_string(attachment) + "\n1\nAB\n";
  };
  std::string body;
  for (int a = 1; a <= 9; ++a) body += mtext(a, "0", "50");
  body += mtext(9, "90", "80") + mtext(0, "0", "50") + "0\nTEXT\n10\n0\n20\n0\n40\n1\n71\n9\n1\nAB\n";
  Read(Entities(body + "0\n"));
  const std::vector<TextRec> t = Texts();
  ASSERT_EQ(t.size(), 12u);
  const int32_t advance = 5000000 - t[2].x;  // top right
  EXPECT_GT(advance, 200000);
  for (int a = 1; a <= 9; ++a) {
    SCOPED_TRACE(a);
    const int column = (a - 1) % 3, row = (a - 1) / 3;
    EXPECT_EQ(t[a - 1].x, 5000000 - advance * column / 2);
    EXPECT_EQ(t[a - 1].y, 1000000 - 200000 * (2 - row) / 2);
  }
  // Bottom right, turned a quarter: the advance now runs up the page.
  EXPECT_EQ(t[9].x, 8000000);
  EXPECT_EQ(t[9].y, 1000000 - advance);
  // No attachment point, and a TEXT's group 71: the insertion point.
  EXPECT_EQ(t[10].x, 5000000);
  EXPECT_EQ(t[10].y, 1000000);
  EXPECT_EQ(t[11].x, 0);
  EXPECT_EQ(t[11].y, 0);
}

// Angles add up through nested inserts (350 in a block at 20 is 10), an
// insert without 50 takes its block's angle.
TEST_F(DxfReader, NestedInsertAnglesAddUp) {
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nIN\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n"
                             "0\n0\nENDBLK\n0\nBLOCK\n2\nOUT\n10\n0\n20\n0\n0\nINSERT\n2\nIN\n10\n0\n20\n0\n50\n350\n"
                             "0\nINSERT\n2\nIN\n10\n0\n20\n0\n0\nENDBLK\n0\nENDSEC\n";
  Read(blocks + Entities("0\nINSERT\n2\nOUT\n10\n0\n20\n0\n50\n20\n"));
  const std::vector<Seg> s = Segs(Figures());
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].x2, static_cast<int32_t>(std::lround(100000 * std::cos(10 * 3.141592653589794 / 180))));
  EXPECT_EQ(s[1].x2, static_cast<int32_t>(std::lround(100000 * std::cos(20 * 3.141592653589794 / 180))));
}

TEST_F(DxfReader, LongerNamesConvertAtTheTopLevelButNotInABlock) {
  Read(Block("B", "0\nLINEX\n10\n0\n20\n0\n11\n1\n21\n0\n") +
       Entities("0\nLINEX\n10\n0\n20\n0\n11\n2\n21\n0\n0\nINSERT\n2\nB\n10\n0\n20\n0\n0\n"));
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 200000, 0}}));
  EXPECT_EQ(LogText(), "B, LINEX\n");
}

// "66" before the name is ignored by itself; its value "1" is then taken for
// a code to skip, which drops the "2" line, and the block name is not read.
TEST_F(DxfReader, Group66BeforeTheNameLosesTheBlockName) {
  const std::string block = Block("B", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n");
  Read(block + Entities("0\nINSERT\n66\n1\n2\nB\n10\n0\n20\n0\n0\n"));
  EXPECT_TRUE(Figures().empty());
  Read(block + Entities("0\nINSERT\n2\nB\n66\n1\n10\n0\n20\n0\n0\n"));
  EXPECT_EQ(Figures().size(), 1u);
}

// A bulge of 0.6 on a chord of 1 mm: radius 56666.7 design units, rounded
// at the top level, truncated in a block.
TEST_F(DxfReader, ABulgeRadiusIsRoundedAtTheTopLevelAndTruncatedInABlock) {
  const std::string poly = "0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n42\n0.6\n0\nVERTEX\n10\n1\n20\n0\n0\nSEQEND\n";
  Read(Block("B", poly) + Entities(poly + "0\nINSERT\n2\nB\n10\n0\n20\n0\n0\n"));
  const std::vector<QNFigRec> f = Figures();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].length, 56667);
  EXPECT_EQ(f[1].length, 56666);
}

// The nesting is found before anything is drawn: the file adds nothing.
TEST_F(DxfReader, ABlockInsertingItselfIsRefusedWhole) {
  const std::string self = Block("S", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nINSERT\n2\nS\n10\n0\n20\n0\n0\n");
  EXPECT_EQ(Read(self + Entities("0\nINSERT\n2\nS\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n0\n")), 0);
  EXPECT_TRUE(Figures().empty());
  EXPECT_NE(LogText().find("★このファイルは読み込めません（BlockNestError)"), std::string::npos);
}

// Outside input: each run ends, and whatever it made is whole.
TEST_F(DxfReader, HostileInputsEndTheRunWithCompleteRecords) {
  const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  struct Case {
    const char* name;
    std::string dxf;
  };
  std::string random;
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) random += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  const Case cases[] = {
      {"no ENTITIES", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"},
      {"cut inside an entity", "0\nSECTION\n2\nENTITIES\n" + line + "0\nLINE\n10\n5\n20\n"},
      {"a long line", Entities(std::string(100000, '7') + "\n" + line)},
      {"NUL bytes", Entities(std::string("0\nLI\0NE\n10\n\0\n", 14) + line)},
      {"0x1A inside", Entities(line + "\x1A" + line)},
      {"huge and nan", Entities("0\nLINE\n10\n1e300\n20\nnan\n11\n1\n21\n1\n0\nARC\n10\nnan\n20\n0\n40\n-1e300\n50\n0\n51\n"
                                "90\n0\nCIRCLE\n10\n-1e300\n20\n0\n40\n1e300\n" + line)},
      {"vertex count -5", Entities("0\nLWPOLYLINE\n90\n-5\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n0\n" + line)},
      {"vertex count 2e9", Entities("0\nLWPOLYLINE\n90\n2000000000\n43\n0\n10\n0\n20\n0\n10\n1\n20\n0\n" + line)},
      {"bulge 1e20", Entities("0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n42\n1e20\n0\nVERTEX\n10\n1\n20\n0\n0\n"
                              "SEQEND\n" + line)},
      {"undefined block", Entities("0\nINSERT\n2\nNONE\n10\n0\n20\n0\n0\n" + line)},
      {"dimension block missing", Entities("0\nDIMENSION\n2\n*D1\n12\n0\n22\n0\n0\n" + line)},
      {"polyline without SEQEND", Entities("0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n")},
      {"CR line ends", "0\r0\rSECTION\r2\rENTITIES\r0\rLINE\r10\r0\r20\r0\r11\r1\r21\r1\r"},
      {"random bytes", random},
  };
  for (const Case& c : cases) {
    SetUp();
    // What the design had stays.
    QNFigRec had{};
    PDL_MakeNewQNLine(1297, &had, 1, -1, -1, -1, 5, 6, 7, 8);
    DataPH* page = nullptr;
    ASSERT_NE(PDL_InsertNewData(kLevel, &had, &page), nullptr);
    Read(c.dxf);
    ASSERT_FALSE(Figures().empty()) << c.name;
    EXPECT_EQ(SegOf(Figures()[0]), (Seg{1297, 5, 6, 7, 8})) << c.name;
    for (const QNFigRec& r : Figures()) {
      EXPECT_TRUE(r.kind == 1297 || r.kind == 1313 || r.kind == 1314) << c.name;
      EXPECT_LE(std::abs(r.u.ends.x1), 150000000) << c.name;
      EXPECT_LE(std::abs(r.u.ends.y2), 150000000) << c.name;
    }
    for (const TextRec& t : Texts()) EXPECT_GT(t.count, 0) << c.name;
    TearDown();
  }
  SetUp();
}

}  // namespace
