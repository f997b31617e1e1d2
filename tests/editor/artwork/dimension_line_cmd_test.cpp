// Dimension lines: the value text and the distance and angle geometry, then
// the command through the command thread: the records registered as deleted
// placeholders and reported as updates once filled, horizontal and aligned
// values, the refusal of equal points, and the last dimension turned or
// taken back.
#include "editor/artwork/dimension_line_cmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "editor/artwork/dim_geometry.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/pin_net_records.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"
#include "tests/editor/figure/fig_command_fixture.h"

namespace {

TEST(DimValueText, CutsAfterTheDigitsAndRoundsOnTheFirstDigitCut) {
  const struct {
    double mm;
    int digits;
    const char* want;
  } cases[] = {
      {10.0, 2, "10.00"},      {11.180339887, 2, "11.18"}, {1.23456, 2, "1.23"}, {1.23556, 2, "1.24"},
      {0.99951, 3, "1.000"},   {2.5, 1, "2.5"},            {0.04999, 1, "0.0"},  {0.05, 1, "0.1"},
      {123.45678, 4, "123.4568"},
  };
  for (const auto& c : cases) EXPECT_EQ(DimValueText(c.mm, c.digits), c.want) << c.mm << " " << c.digits;
}

double Length(const DimSeg& s) { return std::hypot(double(s.b.x) - s.a.x, double(s.b.y) - s.a.y); }

DimDistanceIn Horizontal(FmtXY text) {
  DimDistanceIn in;
  in.p1 = {1000000, 0}, in.p2 = {0, 0};  // given right to left: ordered by x
  in.text = text;
  in.orient = kDimHorizontal;
  in.h = 100000;
  in.digits = 2;
  return in;
}

TEST(DimDistanceGeom, TextBetweenTheExtensionLinesKeepsTheLineAndPointsOutward) {
  DimDistanceOut out;
  ASSERT_TRUE(DimBuildDistanceGeom(Horizontal({500000, 300000}), nullptr, &out));
  EXPECT_TRUE(out.inside);
  EXPECT_EQ(out.value, "10.00");
  // The dimension line runs between the extension lines at the text's height.
  EXPECT_EQ(out.lines[0].a.x, 0);
  EXPECT_EQ(out.lines[0].b.x, 1000000);
  EXPECT_EQ(out.lines[0].a.y, 300000);
  // Extension lines from the points to h/2 beyond the dimension line.
  EXPECT_EQ(out.lines[1].a.y, 0);
  EXPECT_EQ(out.lines[1].b.y, 350000);
  EXPECT_EQ(out.lines[2].b.y, 350000);
  // Arrowhead strokes at the left end reach inward: the head points outward.
  EXPECT_GT(out.lines[3].b.x, 0);
  EXPECT_GT(out.lines[4].b.x, 0);
  EXPECT_LT(out.lines[5].b.x, 1000000);
  EXPECT_NEAR(Length(out.lines[3]), 100000, 1);
  // The text sits h/5 above the line, level.
  EXPECT_EQ(out.origin.x, 500000);
  EXPECT_EQ(out.origin.y, 320000);
  EXPECT_EQ(out.angle, 0);
}

TEST(DimDistanceGeom, TextBeyondTheExtensionLinesExtendsTheLineBothWays) {
  DimDistanceOut out;
  ASSERT_TRUE(DimBuildDistanceGeom(Horizontal({1500000, 300000}), nullptr, &out));
  EXPECT_FALSE(out.inside);
  const int32_t grow = std::lround((5 + 1.5) * 100000);  // "10.00": five characters
  EXPECT_EQ(out.lines[0].a.x, -grow);
  EXPECT_EQ(out.lines[0].b.x, 1000000 + grow);
  EXPECT_LT(out.lines[3].b.x, 0);  // heads turned round
  EXPECT_GT(out.lines[5].b.x, 1000000);
}

TEST(DimDistanceGeom, CentredTextVerticalAlignedAndZero) {
  DimDistanceIn in = Horizontal({100000, 300000});
  in.centred = true;
  DimDistanceOut out;
  ASSERT_TRUE(DimBuildDistanceGeom(in, [](const std::string&) { return 200000.0; }, &out));
  EXPECT_EQ(out.origin.x, 400000);  // (d - W) / 2 from the left end
  EXPECT_EQ(out.origin.y, 320000);

  in = Horizontal({-300000, 0});
  in.p1 = {0, 0}, in.p2 = {0, 500000}, in.orient = kDimVertical;
  ASSERT_TRUE(DimBuildDistanceGeom(in, nullptr, &out));
  EXPECT_EQ(out.value, "5.00");
  EXPECT_EQ(out.angle, 90000);

  // Aligned from upper right to lower left reads left to right.
  in = Horizontal({0, 0});
  in.p1 = {1000000, 0}, in.p2 = {0, 1000000}, in.orient = kDimAligned;
  ASSERT_TRUE(DimBuildDistanceGeom(in, nullptr, &out));
  EXPECT_EQ(out.value, "14.14");
  EXPECT_EQ(out.angle, 315000);

  in = Horizontal({0, 0});
  in.p1 = {0, 0}, in.p2 = {0, 500000};  // nothing to measure horizontally
  EXPECT_FALSE(DimBuildDistanceGeom(in, nullptr, &out));
}

TEST(DimDistanceGeom, LineEndsAndLineWidthAddHalfWidths) {
  DimDistanceIn in = Horizontal({500000, 300000});
  in.mode = kDimLineEnds;
  in.w1 = 20000, in.w2 = 40000;  // p1 (right) 0.2 mm, p2 (left) 0.4 mm
  DimDistanceOut out;
  ASSERT_TRUE(DimBuildDistanceGeom(in, nullptr, &out));
  EXPECT_EQ(out.value, "10.30");

  in = Horizontal({500000, 300000});
  in.mode = kDimLineWidth, in.orient = kDimAligned;
  in.p1 = {0, 0}, in.p2 = {1000000, 0}, in.w1 = in.w2 = 60000;
  ASSERT_TRUE(DimBuildDistanceGeom(in, nullptr, &out));
  EXPECT_EQ(out.value, "0.60");
  in.w1 = in.w2 = 0;  // a line of no width has nothing to measure
  EXPECT_FALSE(DimBuildDistanceGeom(in, nullptr, &out));
}

TEST(DimAngleGeom, SweepAcrossZeroAndArcThroughThePosition) {
  DimAngleOut out;
  const double a = 10 * kGeoPi / 180;
  const FmtXY s{static_cast<int32_t>(std::lround(1000000 * std::cos(-a))),
                static_cast<int32_t>(std::lround(1000000 * std::sin(-a)))};
  const FmtXY e{static_cast<int32_t>(std::lround(1000000 * std::cos(a))),
                static_cast<int32_t>(std::lround(1000000 * std::sin(a)))};
  DimBuildAngleGeom({0, 0}, s, e, {500000, 0}, 100000, 1, &out);
  EXPECT_EQ(out.value, "20.0");
  EXPECT_EQ(out.radius, 500000);
  EXPECT_EQ(out.origin.x, 500000);  // the text at the middle direction
  EXPECT_EQ(out.origin.y, 0);
  EXPECT_NEAR(Length(out.lines[0]), 550000, 1);  // radius line to R + h/2
}

using tolva::test::FigCommandFixture;

constexpr int kMenu = 40110, kRoot = 1;
constexpr int kFirst = 107, kSecond = 108, kText = 70, kTurn = 71;

struct DimensionLineCmd : FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    ENV_SetFraction(env, 2);
    ENV_SetTextHeight(env, 100000);
  }
  PanelRecord* Rec() { return PANEL_Record(main.get(), kDimLinePanelNo); }
  void Style(int32_t s) { pin_net::Set(Rec(), &DimTextRec::textMode, s); }
  void Point(int prompt, FmtXY p) {
    Wait(DIN_REQ_POINT, prompt);
    ui->Points({{p.x, p.y}});
  }
  void Dimension(FmtXY a, FmtXY b, FmtXY text) {
    Point(kFirst, a);
    Point(kSecond, b);
    Point(kText, text);
    Wait(DIN_REQ_POINT, kFirst);
  }
  std::vector<TextRec> Texts() {
    std::vector<TextRec> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
      if (!(t.status & kTextDeleted)) out.push_back(t);
      return true;
    });
    return out;
  }
  static std::string Chars(const TextRec& t) {
    std::string s;
    for (int i = 0; i < t.count; ++i) s += static_cast<char>(t.codes[i]);
    return s;
  }
};

TEST_F(DimensionLineCmd, HorizontalDimensionIsRegisteredThenReportedFilled) {
  ui->MenuRaw(kMenu);
  Dimension({0, 0}, {1000000, 500000}, {500000, 800000});
  const std::vector<TextRec> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Chars(texts[0]), "10.00");
  EXPECT_EQ(PlaceRotation(texts[0].flags), 0);
  ASSERT_EQ(Lines().size(), 7u);
  for (const Found& f : Lines()) EXPECT_EQ(f.level, 1);

  // Seven lines and a text registered as deleted placeholders, then each
  // reported filled with its record under the same number.
  std::vector<int32_t> registered, updated;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.dataCode != kPageCodeFigLinePage && r.dataCode != kPageCodeTextPage) continue;
    const size_t bytes = r.dataCode == kPageCodeTextPage ? sizeof(TextRec) : sizeof(QNFigRec);
    ASSERT_EQ(r.payload.size(), bytes);
    uint32_t status = 0;
    int32_t number = 0;
    std::memcpy(&status, r.payload.data(), 4);
    std::memcpy(&number, r.payload.data() + bytes - 4, 4);  // the element number ends both records
    if (r.operation == kTzmcRegister) {
      registered.push_back(number);
      EXPECT_NE(status & 0x80000000u, 0u);
    } else if (r.operation == kTzmcUpdate) {
      updated.push_back(r.elementNo);
      EXPECT_EQ(number, r.elementNo);
      EXPECT_EQ(status & 0x80000000u, 0u);
    }
  }
  EXPECT_EQ(registered.size(), 8u);
  EXPECT_EQ(updated, registered);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(DimensionLineCmd, AlignedStyleReadsTheSlantDistance) {
  Style(1);
  ui->MenuRaw(kMenu);
  Dimension({0, 0}, {1000000, 500000}, {0, 500000});
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Chars(Texts()[0]), "11.18");
  EXPECT_EQ(PlaceRotation(Texts()[0].flags), 26565);
}

TEST_F(DimensionLineCmd, EqualPointsAreRefusedWithABeep) {
  ui->MenuRaw(kMenu);
  Point(kFirst, {10000, 10000});
  Point(kSecond, {10000, 10000});
  Wait(DIN_REQ_POINT, kSecond);
  EXPECT_FALSE(Beeps().empty());
  EXPECT_EQ(ui->LastStatus(), plat::ToSjis(EDT_LoadString(EDS_DIM_ZERO_DISTANCE)));
  Point(kSecond, {0, 500000});
  Point(kText, {-300000, 0});
  Wait(DIN_REQ_POINT, kFirst);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Chars(Texts()[0]), "4.90");
  EXPECT_EQ(PlaceRotation(Texts()[0].flags), 90000);
}

TEST_F(DimensionLineCmd, BackTurnsOrTakesBackTheLastDimension) {
  ui->MenuRaw(kMenu);
  Dimension({0, 0}, {1000000, 500000}, {500000, 800000});
  ui->Back();
  Wait(DIN_REQ_CLICK, kTurn);
  ui->Click(true);  // turned to vertical
  Wait(DIN_REQ_POINT, kFirst);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Chars(Texts()[0]), "5.00");
  EXPECT_EQ(Lines().size(), 7u);

  TZMC_TestTakeReports();
  ui->Back();
  Wait(DIN_REQ_CLICK, kTurn);
  ui->Click(false);  // no: taken back
  Wait(DIN_REQ_POINT, kFirst);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(Lines().empty());
  int deleted = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) deleted += r.operation == kTzmcDelete;
  EXPECT_EQ(deleted, 8);

  ui->Back();  // nothing left: the command ends
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(DimensionLineCmd, LineEndsMeasureFromTheNearerEndsOutsideTheWidths) {
  pin_net::Set(Rec(), &DimTextRec::dimMode, int32_t{1});
  Line(1, {0, 0}, {0, 300000});
  Line(1, {1000000, 300000}, {1000000, 0});
  QNFigRec probe{};
  PDL_MakeNewQNLine(kFigKindLine, &probe, 5, -1, -1, -1, 0, 0, 1, 0);
  const int32_t w = PDL_GetLineWidth(&probe);
  ui->MenuRaw(kMenu);
  Point(109, {0, 20000});
  Point(110, {5000, 5000});  // nothing there
  Wait(DIN_REQ_POINT, 110);
  EXPECT_EQ(ui->LastStatus(), plat::ToSjis(EDT_LoadString(EDS_DIM_NO_LINE)));
  Point(110, {1000000, 10000});  // the end (1000000, 0) is nearer
  Point(kText, {500000, -300000});
  Wait(DIN_REQ_POINT, 109);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Chars(Texts()[0]), DimValueText((1000000.0 + w) / 100000, 2));
}

TEST_F(DimensionLineCmd, AngleDimensionDrawsAnArcAndReadsTheSweep) {
  Style(2);
  ui->MenuRaw(kMenu);
  Point(141, {0, 0});
  Point(142, {1000000, -176327});  // -10 degrees
  Point(143, {1000000, 176327});   // 10 degrees
  Point(144, {500000, 0});
  Wait(DIN_REQ_POINT, 141);
  ASSERT_EQ(Texts().size(), 1u);
  const TextRec t = Texts()[0];
  ASSERT_EQ(t.count, 6);
  EXPECT_EQ(Chars(t).substr(0, 5), "20.00");
  EXPECT_EQ(t.codes[5], 0x818B);  // the degree sign
  EXPECT_EQ(t.x, 500000);
  int arcs = 0;
  for (const Found& f : Lines()) arcs += f.rec.kind == kFigKindArcCcw;
  EXPECT_EQ(Lines().size(), 7u);  // the eighth placeholder stays deleted
  EXPECT_EQ(arcs, 1);

  ui->Back();  // an angle dimension is taken back at once
  Wait(DIN_REQ_POINT, 141);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(DimensionLineCmd, DigitsAndHeightChangesAreWrittenToTheEnvironment) {
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kFirst);
  EXPECT_EQ(pin_net::Get(Rec(), &DimTextRec::decimals), 2);  // shown from the environment
  pin_net::Set(Rec(), &DimTextRec::decimals, int32_t{3});
  ui->Answer(DIN_ANS_PANEL, kDimDecimalsUp, nullptr);
  Wait(DIN_REQ_POINT, kFirst);
  pin_net::Set(Rec(), &DimTextRec::height, 1.5);
  ui->Answer(DIN_ANS_PANEL, kDimHeight, nullptr);
  Wait(DIN_REQ_POINT, kFirst);
  EXPECT_EQ(ENV_GetFraction(env), 3);
  EXPECT_EQ(ENV_GetTextHeight(env), 150000);
  // A style change asks the first point of the new style.
  Style(2);
  ui->Answer(DIN_ANS_PANEL, kDimAngle, nullptr);
  Wait(DIN_REQ_POINT, 141);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace
