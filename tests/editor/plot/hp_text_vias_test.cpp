// Special texts that stand for VIAs: how a text is read, which size and pen
// its VIA takes on the file's VIA level, where it is plotted, what is
// reported, and that the text pass leaves it alone.
#include "editor/plot/hp_text_vias.h"

#include <gtest/gtest.h>

#include <climits>

#include "editor/plot/hp_pass.h"
#include "tests/editor/plot/hp_via_fixture.h"

namespace {

using hp_test::kMm;
using hp_test::ReadHpgl;

TEST(HpTextViaParse, ReadsParenthesesAroundAViaNumber) {
  struct Case {
    const char* text;
    int32_t n;
    int kind;
  } cases[] = {
      {") 1 2(", 12, 0},
      {")\t12\r\n(", 12, 0},
      {")A12(", 12, 1},
      {")12a(", 12, 1},
      {")B 12(", 12, 2},
      {")1b2(", 12, 2},
      {")A(", 0, 1},                  // no digits: an ordinary text
      {")(", -1, 0},
      {" ) ( ", -1, 0},
      {")A12B(", -1, 1},              // two letters
      {")AA12(", -1, 1},
      {")1x2(", -1, 0},
      {"(12)", -1, 0},
      {")12", -1, 0},
      {"12(", -1, 0},
      {")", -1, 0},
      {"", -1, 0},
      {")\x82\x50\x82\x51(", -1, 0},  // full-width digits
      {")123456789012345678901234567890(", INT32_MAX, 0},
  };
  for (const Case& c : cases) {
    int kind = -5;
    EXPECT_EQ(HpTextViaParse(c.text, &kind), c.n) << c.text;
    if (c.n >= 0) {
      EXPECT_EQ(kind, c.kind) << c.text;
    }
  }
}

struct HpTextVias : hp_test::HpViaFixture {
  void SetUp() override {
    HpViaFixture::SetUp();
    Pad(12, 1, 10);  // VIA 12: base size 10, flash pen 3
  }
  void FigText(const char* text, int32_t x, int32_t y, int16_t level = 1) {
    PutText(kKindTexts, level, 0, Text(text, x, y));
  }
  void ShapeText(int32_t shapeKey, const char* text, int32_t x, int32_t y, int16_t level = 1) {
    PutText(kKindShapeText, level, shapeKey, Text(text, x, y));
  }
};

TEST_F(HpTextVias, ASpecialTextIsAViaAtItsOriginAndNoText) {
  FigText(")12(", 2 * kMm, 3 * kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "PA0,0;SP0;SP3;PA90,120;PD;AA80,120,360.00,5;PU;");
  // The text pass gives it no pen, so it selects none and draws nothing.
  const std::string before = Plot();
  ASSERT_EQ(HpOutTexts(run, &p, &counts), 1);
  EXPECT_EQ(Plot(), before);
  EXPECT_EQ(run.gbWarn, 0);
}

TEST_F(HpTextVias, ADefinedViaTakesThePadOfItsLetterAndTheLevelsPolarity) {
  const int32_t g = Layers()[LayerIdx(1)].defViaLevel;
  ASSERT_GT(g, 0);
  Pad(3, 1, 20);
  struct Case {
    const char* text;
    bool negative;
    int32_t size;
  } cases[] = {
      {")3(", false, 20},
      {")A3(", false, via_board::Apt(g, 0)},
      {")3B(", false, via_board::Apt(g, 1)},
      {")A3(", true, via_board::Apt(g, 2)},
      {")b3(", true, via_board::Apt(g, 3)},
      {")3(", true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    Pad(3, 1, 20);
    if (c.negative) p.levelTbl->rows[1].modeWord |= 1;
    FigText(c.text, 0, 0);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(ReadHpgl(Plot()).pens, (std::vector<int>{0, 1 + c.size % 8}));
    ASSERT_EQ(counts.entries.size(), 1u);
    EXPECT_EQ(counts.entries[0].sizeNo, c.size);
  }
}

TEST_F(HpTextVias, TextsOfPlacedPartsArePlottedWhereEachPartPutsThem) {
  ShapeText(7, ")12(", 1 * kMm, 0);
  ShapeText(8, ")12(", 1 * kMm, 0, 2);  // a shape page of another level
  Part(7, 10 * kMm, 0, 0);
  Part(7, 20 * kMm, 5 * kMm, 0);
  Part(7, 30 * kMm, 0, kPlaceMirrorX);
  Part(8, 40 * kMm, 0, 0);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Centres(), (std::vector<std::pair<double, double>>{{440, 0}, {840, 200}, {1160, 0}}));
  // The level of a mirrored part's page is its swap level.
  Fresh();
  p.levelTbl->rows[2].swapLevel = 1;
  ShapeText(8, ")12(", 1 * kMm, 0, 2);
  Part(8, 40 * kMm, 0, kPlaceMirrorX);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Centres(), (std::vector<std::pair<double, double>>{{1560, 0}}));
}

TEST_F(HpTextVias, ADefinedViaWithoutDefinedViaLayerIsReportedAndLeftOut) {
  Layers()[LayerIdx(1)].defViaLevel = 0;
  FigText(")A3(", 0, 0);
  ShapeText(7, ")3B(", 0, 0);
  Part(7, 0, 0, 0);
  FigText(")12(", kMm, 0);  // a VIA of the table is still plotted
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Summary(),
            "定義ＶＩＡ層が未設定なので特定文字[)A3(]はＶＩＡ変換しません。[文字ＶＩＡ]\n"
            "定義ＶＩＡ層が未設定なので特定文字[)3B(]はＶＩＡ変換しません。[部品文字ＶＩＡ]\n");
  EXPECT_EQ(run.gbWarn, 0x400);
  EXPECT_EQ(Centres().size(), 1u);
}

// Numbers no row holds have no size: nothing is plotted or reported, and the
// text is still no text.
TEST_F(HpTextVias, ANumberBeyondTheRowsInUseHasNoSize) {
  for (const char* text : {")1301(", ")99999999999999(", ")A99(", ")B9(", ")13("}) {
    FigText(text, 0, 0);
    EXPECT_GT(HpTextViaParse(Text(text, 0, 0)), 0) << text;
  }
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Plot(), "CT0;");
  EXPECT_EQ(run.gbWarn, 0);
  EXPECT_EQ(Summary(), "");
}

TEST_F(HpTextVias, ABaseSizeWithoutFlashPenIsReportedOncePerSize) {
  Pad(13, 1, 10);
  SizeRow(10).flashPen = 0;
  SizeRow(10).flags = 1;  // a size for flashes without its pen
  FigText(")12(", 0, 0), FigText(")12(", kMm, 0), FigText(")13(", 2 * kMm, 0);
  ShapeText(7, ")12(", 0, 0);
  Part(7, 5 * kMm, 0, 0);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Summary(),
            "基準サイズ[10]番はペン番号が設定されていません。[文字ＶＩＡ]\n"
            "基準サイズ[10]番はペン番号が設定されていません。[部品文字ＶＩＡ]\n");
  EXPECT_EQ(run.gbWarn, 1);
  EXPECT_EQ(Plot(), "CT0;");
}

TEST_F(HpTextVias, ASpecialTextOnAViaOfItsNumberIsPlottedOnce) {
  FigVia(2 * kMm, 3 * kMm, 12);
  FigText(")12(", 2 * kMm, 3 * kMm);
  FigText(")12(", 4 * kMm, 3 * kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Centres().size(), 2u);
  EXPECT_EQ(Count(Summary(), "にVIA[12]が[2]個重なっています。＜1個のみ出力＞ "), 1) << Summary();
}

}  // namespace
