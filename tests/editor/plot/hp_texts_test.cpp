// The text steps of the plot output: texts as chains of the stroke font,
// thin or wide, the texts of placed parts at each placement, and texts that
// have no strokes.
#include "editor/plot/hp_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/db/figures/record_pages.h"
#include "tests/editor/plot/hp_design_fixture.h"

namespace {

using hp_test::Chain;
using hp_test::Chains;
using hp_test::kMm;
using hp_test::ReadHpgl;

struct HpTexts : hp_test::HpDesignFixture {
  void SetUp() override {
    HpDesignFixture::SetUp();
    // The font is process-wide: only this fixture's glyphs, whatever an
    // earlier test loaded ("Z" has none).
    FntClearTable();
    // "B": a stroke along the base line and one 10 units above it, advance 10.
    const FontPoint b[] = {{10, 0}, {0, 0}, {10, 0}, {kFntPenLift, kFntPenLift}, {0, 10}, {10, 10}};
    FNT_Entry('B', 6, b);
    const FontPoint dot[] = {{10, 0}, {0, 0}};  // "C": a stroke of one point
    FNT_Entry('C', 2, dot);
  }
  void TearDown() override {
    FntClearTable();
    HpDesignFixture::TearDown();
  }
  // 3.2 mm high: a font unit is 0.1 mm, 4 plotter units.
  static void Text(const char* chars, int32_t x, int32_t y) {
    TextRec t = TextOf(chars, x, y, 320000);
    ASSERT_NE(PDT_InsertNewData(1, &t, nullptr), nullptr);
  }
  static Chain Shifted(const Chain& c, double dx, double dy) {
    Chain out;
    for (const auto& [x, y] : c) out.push_back({x + dx, y + dy});
    return out;
  }
};

TEST_F(HpTexts, EachStrokeOfEachCharacterIsAChainBegunByAPenUpMove) {
  Set().format = 0;
  Text("BB", kMm, 2 * kMm);  // origin (40, 80) plotter units
  ASSERT_EQ(Pass(HpOutTexts), 1);
  const std::string body = Body();
  EXPECT_EQ(body.rfind("PA0,0;SP0;SP9;PA40,80;PD;PA80,80;PU;PA40,120;PD;PA80,120;PU;", 0), 0u) << body;
  const std::vector<Chain> chains = Chains(ReadHpgl(body));
  ASSERT_EQ(chains.size(), 4u) << body;
  const Chain low{{40, 80}, {80, 80}}, high{{40, 120}, {80, 120}};
  EXPECT_EQ(chains[0], low);
  EXPECT_EQ(chains[1], high);
  const double advance = chains[2][0].first - 40;  // the second character's offset
  EXPECT_GE(advance, 40);
  EXPECT_EQ(chains[2], Shifted(low, advance, 0));
  EXPECT_EQ(chains[3], Shifted(high, advance, 0));
  EXPECT_EQ(Counted(3, 9), 1);
}

TEST_F(HpTexts, AWidePenDrawsWithTheTextLinesBaseSize) {
  SetAperture(9, 20000, 20000);  // 0.2 mm: a half width of 4 plotter units
  SizesChanged();
  Pen(9).widthFlag = 1;
  Text("B", kMm, 2 * kMm);
  struct Case {
    int16_t format;
    const char* expected;  // a command of the first stroke
  };
  for (const Case& k : {Case{1, "PA40,80;PW0.2LA1,2PD;PA80,80;PU;"}, Case{0, ""}}) {
    SCOPED_TRACE(k.format);
    Set().format = k.format;
    ASSERT_EQ(Pass(HpOutTexts), 1);
    const std::string body = Body();
    const std::vector<Chain> chains = Chains(ReadHpgl(body));
    ASSERT_FALSE(chains.empty()) << body;
    if (k.format == 1) {
      EXPECT_NE(body.find(k.expected), std::string::npos) << body;
      continue;
    }
    // HPGL: the outline of the stroke, half the width off its centre line.
    double farthest = 0;
    for (const auto& [x, y] : chains[0]) farthest = std::max(farthest, std::fabs(y - 80));
    EXPECT_EQ(farthest, 4) << body;
    EXPECT_EQ(body.find("PA40,80;PD;PA80,80;PU;"), std::string::npos) << body;
  }
}

TEST_F(HpTexts, APartPlacedTwiceWritesItsTextAtEachPlacement) {
  Set().format = 0;
  hp.levelTbl->rows[1].swapLevel = 1;
  ShapePage<TextRec>(kKindShapeText, 1, 77, {TextOf("B", 0, 0, 320000)});
  PlacePart(77, 10 * kMm, 0, 0);
  PlacePart(77, 20 * kMm, 0, kPlaceMirrorX);
  ASSERT_EQ(Pass(HpOutTexts), 1);
  const std::vector<Chain> chains = Chains(ReadHpgl(Body()));
  const std::vector<Chain> expected{
      {{400, 0}, {440, 0}}, {{400, 40}, {440, 40}},  // as placed
      {{800, 0}, {760, 0}}, {{800, 40}, {760, 40}},  // mirrored
  };
  EXPECT_EQ(chains, expected) << Body();
  EXPECT_EQ(Counted(3, 9), 2);
}

TEST_F(HpTexts, ALevelListedTwiceDrawsAFigureTextOnceAndAShapeTextEachTime) {
  hp.files[0].levels[1] = 1;
  hp.levelTbl->rows[1].swapLevel = 1;
  Text("B", kMm, 2 * kMm);
  ShapePage<TextRec>(kKindShapeText, 1, 77, {TextOf("B", 0, 0, 320000)});
  PlacePart(77, 10 * kMm, 0, 0);
  ASSERT_EQ(Pass(HpOutTexts), 1);
  const std::vector<Chain> chains = Chains(ReadHpgl(Body()));
  const auto at = [&](double x) {
    return std::count_if(chains.begin(), chains.end(), [&](const Chain& c) { return c[0].first == x; });
  };
  EXPECT_EQ(at(40), 2) << Body();   // the figure text's two strokes once
  EXPECT_EQ(at(400), 4) << Body();  // the shape text's twice
}

TEST_F(HpTexts, ATextWithoutAnyGlyphWritesNothingAndIsCounted) {
  Text("ZZ", kMm, kMm);
  ASSERT_EQ(Pass(HpOutTexts), 1);
  EXPECT_EQ(Body(), "PA0,0;SP0;SP9;");
  EXPECT_EQ(Counted(3, 9), 1);
  EXPECT_NE(HpSummary().find("の文字[ZZ]はフォント未設定の為、正常出力できません。[文字]\r\n"), std::string::npos);
}

TEST_F(HpTexts, AStrokeOfOnePointDrawsNothingAndIsNotJoinedToTheNext) {
  Set().format = 0;
  Text("CBC", kMm, 2 * kMm);
  ASSERT_EQ(Pass(HpOutTexts), 1);
  const std::vector<Chain> chains = Chains(ReadHpgl(Body()));
  ASSERT_EQ(chains.size(), 2u) << Body();  // the two strokes of "B" only
  EXPECT_EQ(chains[0].size(), 2u);
  EXPECT_EQ(chains[0][0].second, 80);
  EXPECT_GT(chains[0][0].first, 40);  // after the advance of "C"
}

TEST(HpStrokes, AListOfOnePointOrNoneWritesNothing) {
  HpRunState run;
  const PlotSet set{};
  alignas(8) unsigned char block[sizeof(FntStrokeList) + sizeof(SigPoint)] = {};
  auto* one = reinterpret_cast<FntStrokeList*>(block);
  one->count = 1;
  one->points[0].kind = kSigPointFirst;
  EXPECT_EQ(HpStrokes(run, kOutNoFile, nullptr, set, nullptr), 1);
  EXPECT_EQ(HpStrokes(run, kOutNoFile, nullptr, set, one), 1);
  EXPECT_EQ(run.hpPolyLast, -1);
}

}  // namespace
