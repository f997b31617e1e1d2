// The Gerber element passes over a small design: flashes and the overlap
// check, the D-code stop and the missing-D-code lines, chains of figure
// lines, and arc commands.
#include "editor/plot/gb_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/db/figures/text_kind.h"
#include "core/tables/text_line_table.h"
#include "editor/plot/gb_pass.h"
#include "tests/editor/plot/gb_design_fixture.h"

namespace {

using gb_test::Circle;
using gb_test::GbFixture;
using gb_test::kMm;

struct GbPasses : gb_test::GbDesignFixture {};

size_t Occurrences(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST(GbDcodeList, EqualMagnitudesStayTwoEntriesSortedByMagnitude) {
  OutRunState run;
  for (int16_t d : {12, -12, 3, 12, -4}) GbDcodeList_Add(run, d);
  EXPECT_EQ(GbDcodeList_Get(run), (std::vector<int16_t>{12, -12, 3, -4}));
  GbDcodeList_Sort(run);
  EXPECT_EQ(GbDcodeList_Get(run), (std::vector<int16_t>{3, -4, 12, -12}));
}

TEST(GbReportedList, FiveHundredTwelveNumbersAreRememberedThenEveryOtherIsReportedEachTime) {
  GbReportedList list;
  for (int32_t n = 1; n <= 512; ++n) EXPECT_TRUE(list.Report(n));
  EXPECT_FALSE(list.Report(512));
  EXPECT_TRUE(list.Report(513));
  EXPECT_TRUE(list.Report(513));
}

TEST_F(GbPasses, CoincidentViasOfOneDcodeGiveOneFlashOnEveryPanelAndOneLine) {
  for (int i = 0; i < 3; ++i) FigVia(1 * kMm, 2 * kMm);
  Set().repeatCountX = 1;  // two panels
  Set().repeatPitchX = 10 * kMm;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Occurrences(Body(), "D03*"), 2u) << Body();
  EXPECT_EQ(Body().rfind("G54D10*G01X0010000Y0020000D03*", 0), 0u) << Body();
  EXPECT_EQ(Occurrences(Summary(), "ﾜｰﾆﾝｸﾞ:( 1.000000, 2.000000 )にDｺｰﾄﾞ[10]のVIAが[3]個重なっています。＜1個のみ出力＞\r\n"), 1u)
      << Summary();
}

TEST_F(GbPasses, CoincidentViasBeforeTheMiddleOfTheSortedListAreFound) {
  // Sorted by x the list is (1,1) (1,1) (1,5) (2,0) (3,0) (4,0): its middle
  // entry is (1,5), so the second (1,1) stands before it.
  for (auto [x, y] : {std::pair{1, 1}, {1, 1}, {1, 5}, {2, 0}, {3, 0}, {4, 0}}) FigVia(x * kMm, y * kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Occurrences(Body(), "D03*"), 5u) << Body();
  EXPECT_NE(Summary().find("にDｺｰﾄﾞ[10]のVIAが[2]個重なっています。"), std::string::npos) << Summary();
}

TEST_F(GbPasses, WithoutTheOverlapCheckEveryPadIsFlashedSilently) {
  for (int i = 0; i < 3; ++i) FigVia(1 * kMm, 2 * kMm);
  Set().viaOverlapCheck = 0;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Occurrences(Body(), "D03*"), 3u);
  EXPECT_EQ(Summary().find("ﾜｰﾆﾝｸﾞ"), std::string::npos);
}

TEST_F(GbPasses, AViaLevelThatIsNoViaLayerWritesItsLineEndedByALineFeed) {
  FigVia(1 * kMm, 2 * kMm);
  p.files[0].viaLevel = 2;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "");
  EXPECT_NE(Summary().find("ＶＩＡ出力レベル[2]番はＶＩＡレイヤーではありません。ＶＩＡ出力しません。[ＶＩＡ]\n"),
            std::string::npos);
  EXPECT_EQ(Summary().find("[ＶＩＡ]\r\n"), std::string::npos);
  EXPECT_NE(GbFixture::BoxTexts().front().find("ＶＩＡレイヤーではありません"), std::string::npos);
}

TEST_F(GbPasses, AnAutomaticDcodeWithAutomaticAssignmentOffStopsBeforeWriting) {
  FigVia(1 * kMm, 2 * kMm);
  Table({Circle(7, -12, 30000), Circle(8, 11, 20000)});
  Set().autoDcode = 0;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Gerber(), "G17*G90*G71*G75*");
  EXPECT_NE(Summary().find("自動ＤコードはＯＦＦですが、基準サイズ[7]番のＤコードが自動になっています。[ＶＩＡ]\r\n処理中止\r\n"),
            std::string::npos)
      << Summary();
  EXPECT_EQ(GbFixture::BoxTexts().front(), "ＶＩＡ処理中に続行不能エラーの為、強制終了しました");
}

TEST_F(GbPasses, AMissingDcodeIsReportedOncePerLineNumber) {
  FigLine(1, 5, 0, 0, kMm, 0);
  FigLine(1, 5, 0, kMm, kMm, kMm);
  LineRow(5)->aptNo = 3;  // no D-code in the table
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "");
  EXPECT_EQ(Occurrences(Summary(), "ライン[5]番(基準サイズ[3]番)はＤコード未設定の為、ＧＢ出力しませんでした。[ライン]\r\n"), 1u)
      << Summary();
}

struct Chain {
  std::vector<std::array<int, 4>> lines;  // mm
  std::string body;
};

TEST_F(GbPasses, LinesOfOneNumberAreWrittenAsChainsInPageOrder) {
  const std::string a = "G01X0000000Y0000000", b = "G01X0010000Y0000000", c = "G01X0010000Y0010000",
                    d = "G01X0020000Y0010000";
  const Chain cases[] = {
      {{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 2, 1}}, a + "D02*" + b + "D01*" + c + "D01*" + d + "D01*"},
      {{{1, 0, 1, 1}, {0, 0, 1, 0}, {1, 1, 2, 1}}, b + "D02*" + c + "D01*" + d + "D01*" + a + "D02*" + b + "D01*"},
      // A line whose start only is shared is turned to begin at its free end.
      {{{1, 0, 0, 0}, {1, 0, 1, 1}}, a + "D02*" + b + "D01*" + c + "D01*"},
  };
  for (const Chain& k : cases) {
    TearDown();
    SetUp();
    for (const auto& l : k.lines) FigLine(1, 5, l[0] * kMm, l[1] * kMm, l[2] * kMm, l[3] * kMm);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Body(), "G54D11*" + k.body);
  }
}

TEST_F(GbPasses, LinesOfDifferentNumbersAreNeverChained) {
  LineRow(6)->aptNo = 8;
  FigLine(1, 5, 0, 0, kMm, 0);
  FigLine(1, 6, kMm, 0, kMm, kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D11*G01X0000000Y0000000D02*G01X0010000Y0000000D01*"
                    "G01X0010000Y0000000D02*G01X0010000Y0010000D01*");
}

TEST_F(GbPasses, ArcCommandsFollowTheMirror) {
  const struct {
    int16_t mirror;
    std::string body;
  } cases[] = {
      {0, "G01X0010000Y0000000D02*G03X0000000Y0010000I-0010000J0000000D01*"},
      {1, "G01X0010000Y0000000D02*G02X0000000Y-0010000I-0010000J0000000D01*"},
      {2, "G01X-0010000Y0000000D02*G02X0000000Y0010000I0010000J0000000D01*"},
      {3, "G01X-0010000Y0000000D02*G03X0000000Y-0010000I0010000J0000000D01*"},
  };
  FigArc(kFigKindArcCcw, 5, {kMm, 0}, {0, kMm}, {0, 0}, kMm);
  for (const auto& k : cases) {
    Set().mirror = k.mirror;
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Body(), "G54D11*" + k.body) << k.mirror;
  }
}

TEST_F(GbPasses, AClockwiseArcIsWrittenFromItsSecondPointAndAFullCircleIsOneCommand) {
  FigArc(kFigKindArcCw, 5, {0, kMm}, {kMm, 0}, {0, 0}, kMm);
  FigArc(kFigKindArcCcw, 5, {2 * kMm, 0}, {2 * kMm, 0}, {3 * kMm, 0}, kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D11*G01X0010000Y0000000D02*G03X0000000Y0010000I-0010000J0000000D01*"
                    "G01X0020000Y0000000D02*G03X0020000Y0000000I0010000J0000000D01*");
}

TEST_F(GbPasses, AnArcThatVanishesAtTheDigitsIsADotAndReported) {
  FigArc(kFigKindArcCcw, 5, {kMm, 0}, {kMm, 3}, {0, 0}, kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D11*G01X0010000Y0000000D02*G01X0010000Y0000000D01*");
  EXPECT_NE(Summary().find("長さゼロの円弧を直線に変換しました。[X 1.000000,Y 0.000000] \r\n"), std::string::npos)
      << Summary();
}

// Arc ends a few tenths of a micrometre off the vertical (and the
// horizontal) through the centre keep those tenths: the file's digits hold
// them, and gerbv reads them back there.
TEST_F(GbPasses, ArcEndsNearTheAxesKeepTheTenthsOfAMicrometreTheDigitsHold) {
  FigArc(kFigKindArcCcw, 5, {kMm, 30}, {30, kMm}, {0, 0}, kMm);
  FigArc(kFigKindArcCcw, 5, {-kMm, -70}, {-70, -kMm}, {0, 0}, kMm);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D11*G01X0010000Y0000003D02*G03X0000003Y0010000I-0010000J-0000003D01*"
                    "G01X-0010000Y-0000007D02*G03X-0000007Y-0010000I0010000J0000007D01*");
  Set().fileFormat = 1;
  ASSERT_EQ(Run(), 1);
  std::string complaints, exported;
  GB_SKIP_WITHOUT_GERBV(gb_test::GerbvComplaints(tolva::test::TempDir() + "B1.G01", &complaints, &exported));
  EXPECT_EQ(complaints, "");
  std::vector<std::string> read;
  for (std::string e : gb_test::GerbvElements(exported, 4)) read.push_back(e.erase(1, e.find(' ', 2) - 1));
  for (const char* e : {"A 1.0000 0.0003 0.0003 1.0000 0.0000 0.0000",
                        "A -1.0000 -0.0007 -0.0007 -1.0000 0.0000 0.0000"})
    EXPECT_NE(std::find(read.begin(), read.end(), e), read.end()) << e << "\n" << exported;
}

TEST_F(GbPasses, AFileWithoutViaLevelGetsNoFlashes) {
  FigVia(1 * kMm, 2 * kMm);
  FigLine(1, 5, 0, 0, kMm, 0);
  p.files[0].viaLevel = 0;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D11*G01X0000000Y0000000D02*G01X0010000Y0000000D01*");
}

TEST_F(GbPasses, TheRs274xBodyIsTheRs274dFileAfterItsControlCodes) {
  FigVia(1 * kMm, 2 * kMm);
  FigLine(1, 5, 0, 0, kMm, 0);
  FigLine(1, 5, kMm, 0, kMm, kMm);
  FigArc(kFigKindArcCcw, 5, {3 * kMm, 0}, {2 * kMm, kMm}, {2 * kMm, 0}, kMm);
  Plane(5, 5, 2, 1);
  Set().planeOutlineDcode = -1;  // the plane's own outline, in its own D-code
  ASSERT_EQ(Run(), 1) << Summary();
  const std::string d = Gerber();
  ASSERT_EQ(d.rfind("G17*G90*G71*G75*", 0), 0u);
  Set().fileFormat = 1;
  ASSERT_EQ(Run(), 1);
  const std::string x = Gerber();
  ASSERT_NE(x.find("G75*"), std::string::npos);
  EXPECT_EQ(x.substr(x.find("G75*") + 4), d.substr(std::string("G17*G90*G71*G75*").size()));
  std::string complaints, exported;
  GB_SKIP_WITHOUT_GERBV(gb_test::GerbvComplaints(tolva::test::TempDir() + "B1.G01", &complaints, &exported));
  EXPECT_EQ(complaints, "");
  // gerbv numbers the apertures of its export anew: elements are told by
  // kind and place.
  std::vector<std::string> read;
  for (std::string e : gb_test::GerbvElements(exported)) read.push_back(e.erase(1, e.find(' ', 2) - 1));
  for (const char* e : {"F 1.000 2.000", "L 0.000 0.000 1.000 0.000", "L 1.000 0.000 1.000 1.000",
                        "A 3.000 0.000 2.000 1.000 2.000 0.000", "L 5.000 5.000 7.000 5.000",
                        "L 7.000 5.000 7.000 6.000"})
    EXPECT_NE(std::find(read.begin(), read.end(), e), read.end()) << e << "\n" << exported;
}

// ---- Planes -------------------------------------------------------------------

const std::string kRectangle =  // the 2 x 1 mm plane at (1, 1) mm, side by side
    "G01X0010000Y0010000D02*G01X0030000Y0010000D01*G01X0030000Y0010000D02*G01X0030000Y0020000D01*"
    "G01X0030000Y0020000D02*G01X0010000Y0020000D01*G01X0010000Y0020000D02*G01X0010000Y0010000D01*";

TEST_F(GbPasses, OutlinesOnlyWithOneDcodeForEveryPlane) {
  Plane(1, 1, 2, 1);
  PlaneRow(4)->aptNo = 3;  // no D-code of its own
  Set().planeOutlineDcode = 25;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D25*" + kRectangle);
  EXPECT_EQ(Summary().find("塗込ライン"), std::string::npos);
}

TEST_F(GbPasses, OutlinesOnlyWithEachPlanesDcodeAreNeverOffset) {
  Plane(1, 1, 2, 1);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  SetAperture(9, 10000, 10000);
  Set().planeOutlineDcode = -1;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D12*" + kRectangle);
}

// A plane line of no width can draw no plane: the run stops.
TEST_F(GbPasses, OffsetHatchedPlanesStopTheRunWhenTheirLineHasNoWidth) {
  Plane(1, 1, 2, 1);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  SetAperture(9, 0, 0);
  Table({Circle(7, 10, 30000), Circle(8, 11, 20000), Circle(9, 12, 0)});
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Summary().find("単体塗込み(レベル[1]、塗込みライン番号[4])のライン幅がゼロの為、出力できません\r\n処理中止\r\n"),
            std::string::npos)
      << Summary();
  EXPECT_EQ(GbFixture::BoxTexts().front(), "塗込み処理中に続行不能エラーの為、強制終了しました");
}

// A piece too narrow for its plane line is named in the summary once (two
// panels pass over it) and left out; the other planes are written and the
// run ends asking for a check.
TEST_F(GbPasses, APlaneTheLineCannotDrawIsNamedAndSkippedAndTheRunGoesOn) {
  Plane(1, 1, 2, 1);
  Plane(10, 10, 3, 2);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  SetAperture(9, 150000, 150000);
  Table({Circle(7, 10, 30000), Circle(8, 11, 20000), Circle(9, 12, 150000)});
  Set().repeatCountX = 1;
  Set().repeatPitchX = 0;
  tolva::test::MsgBoxScript::AllowAll();
  ASSERT_EQ(Run(), 1) << Summary();
  const std::string skipped =
      "単体塗込み(レベル[1]、塗込みライン番号[4]、始点[X 1.000000,Y 1.000000])は塗込みラインで描けない形の為、"
      "出力しませんでした\r\n";
  EXPECT_EQ(Occurrences(Summary(), skipped), 1u) << Summary();
  EXPECT_EQ(Summary().find("処理中止"), std::string::npos) << Summary();
  const std::string body = Body();
  EXPECT_GT(Occurrences(body, "D01*"), 3u) << body;
  for (size_t at = 0; (at = body.find('X', at)) != std::string::npos; ++at) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(body.c_str() + at, "X%dY%d", &x, &y), 2) << body.substr(at, 20);
    EXPECT_TRUE(x >= 100000 && x <= 130000 && y >= 100000 && y <= 120000) << x << "," << y;
  }
  const std::vector<std::string> boxes = GbFixture::BoxTexts();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                      "塗り込みラインで描けない塗り込みがあります。\n該当する塗り込みは出力しません。"),
            boxes.end());
  EXPECT_NE(boxes.back().find("要確認データを発見しました"), std::string::npos) << boxes.back();
}

// A plane line whose aperture was cleared has no D-code: its planes would be
// missing from the file, so the run fails instead of ending normally.
TEST_F(GbPasses, APlaneLineWithoutADcodeFailsTheRun) {
  Plane(1, 1, 2, 1);
  FigLine(1, 5, 0, 0, kMm, 0);
  PlaneRow(4)->aptNo = 0;
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Summary().find("塗込ライン[4](基準サイズ[0]番)はＤコード未設定の為、ＧＢ出力しませんでした。[塗り込み]\r\n"
                           "処理中止\r\n"),
            std::string::npos)
      << Summary();
  const std::vector<std::string> boxes = GbFixture::BoxTexts();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "塗込み処理中に続行不能エラーの為、強制終了しました");
  EXPECT_NE(boxes.back().find("異常終了しました"), std::string::npos) << boxes.back();
}

TEST_F(GbPasses, AnOffsetPlaneIsWrittenInsideItsOutlineAndHatched) {
  Plane(1, 1, 2, 1);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  SetAperture(9, 20000, 20000);
  ASSERT_EQ(Run(), 1);
  const std::string body = Body();
  EXPECT_EQ(body.rfind("G54D12*", 0), 0u) << body;
  EXPECT_EQ(body.find("X0010000Y0010000"), std::string::npos) << body;  // the outline itself is not written
  EXPECT_GT(Occurrences(body, "D01*"), 3u) << body;                       // outline and hatch strokes
}

// The pass shrinks each plane once and writes it from that copy on every
// panel: two panels on one place write the same strokes twice, and each
// plane's strokes stay inside its own outline.
TEST_F(GbPasses, OffsetPlanesAreWrittenAlikeOnEveryPanelEachInsideItsOwnOutline) {
  Plane(1, 1, 2, 1);
  Plane(10, 10, 3, 2);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  SetAperture(9, 20000, 20000);
  Set().repeatCountX = 1;  // two panels, both at the origin
  Set().repeatPitchX = 0;
  ASSERT_EQ(Run(), 1);
  const std::string select = "G54D12*";
  const std::string body = Body();
  ASSERT_EQ(body.rfind(select, 0), 0u) << body;
  const std::string panels = body.substr(select.size());
  ASSERT_EQ(panels.size() % 2, 0u) << body;
  const std::string first = panels.substr(0, panels.size() / 2);
  EXPECT_EQ(panels.substr(panels.size() / 2), first);
  int inFirst = 0, inSecond = 0;
  for (size_t at = 0; (at = first.find('X', at)) != std::string::npos; ++at) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(first.c_str() + at, "X%dY%d", &x, &y), 2) << first.substr(at, 20);
    const bool one = x >= 10000 && x <= 30000 && y >= 10000 && y <= 20000;
    const bool two = x >= 100000 && x <= 130000 && y >= 100000 && y <= 120000;
    EXPECT_TRUE(one || two) << x << "," << y;
    inFirst += one, inSecond += two;
  }
  EXPECT_GT(inFirst, 3);
  EXPECT_GT(inSecond, 3);
}

// ---- Texts --------------------------------------------------------------------

struct GbTexts : GbPasses {
  void SetUp() override {
    GbPasses::SetUp();
    ASSERT_EQ(PDT_ModuleInit(ctx), 1);
    TextRow(4)->aptNo = 9;
    // The font is process-wide: only these glyphs, whatever an earlier test
    // loaded ("Z" has none).
    FntClearTable();
    // "B": two strokes; "C": a single point.
    const FontPoint b[] = {{10, 0}, {0, 0}, {10, 0}, {kFntPenLift, kFntPenLift}, {0, 10}, {10, 10}};
    FNT_Entry('B', 6, b);
    const FontPoint c[] = {{10, 0}, {0, 0}};
    FNT_Entry('C', 2, c);
  }
  void TearDown() override {
    FntClearTable();
    GbPasses::TearDown();
  }
  TLtblRec* TextRow(int32_t k) {
    return reinterpret_cast<TLtblRec*>(static_cast<char*>(DDM_Open_TextLineTable(ctx)) + kDataPHBytes + 16 +
                                       size_t(k) * sizeof(TLtblRec));
  }
  static void Text(const char* chars) {
    TextRec t{};
    t.kind = kTextKind;
    t.textLineNo = 4;
    t.x = kMm, t.y = 2 * kMm;
    t.width = t.height = kMm;
    t.count = static_cast<int16_t>(std::strlen(chars));
    for (int i = 0; i < t.count; ++i) t.codes[i] = static_cast<uint8_t>(chars[i]);
    ASSERT_NE(PDT_InsertNewData(1, &t, nullptr), nullptr);
  }
  // The D codes of the body in order.
  std::string Codes() {
    std::string out;
    const std::string body = Body();
    for (size_t at = 0; (at = body.find("D0", at)) != std::string::npos; at += 3) out += body.substr(at, 3) + " ";
    return out;
  }
};

TEST_F(GbTexts, TwoStrokesOfACharacterLiftThePenBetweenThem) {
  Text("B");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Codes(), "D02 D01 D02 D01 ") << Body();
}

TEST_F(GbTexts, AStrokeListOfOnePointWritesNothing) {
  Text("C");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "G54D12*");
}

// A single point after a stroke is no line from that stroke's end, at the
// end of the text or between characters.
TEST_F(GbTexts, ASinglePointStrokeIsNotJoinedToTheStrokeBefore) {
  for (const char* text : {"BC", "CBC"}) {
    TearDown();
    SetUp();
    Text(text);
    ASSERT_EQ(Run(), 1);
    const std::string codes = Codes();
    EXPECT_EQ(Occurrences(codes, "D01"), 2u) << text << ": " << Body();  // the two strokes of "B" only
  }
}

TEST_F(GbTexts, ATextWithoutDcodeAndAMissingGlyphGetsBothLines) {
  TextRow(4)->aptNo = 3;
  Text("BZ");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Body(), "");
  const std::string s = Summary();
  EXPECT_NE(s.find("文字ライン[4]番(基準サイズ[3]番)はＤコード未設定の為、ＧＢ出力しませんでした。[文字]\r\n"),
            std::string::npos) << s;
  EXPECT_NE(s.find("Ａ原点座標[1.000000,2.000000]、レベル[1]の文字[BZ]はフォント未設定の為、正常出力できません。[文字]\r\n"),
            std::string::npos) << s;
}

}  // namespace
