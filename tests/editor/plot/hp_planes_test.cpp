// The plane steps of the plot output: outlines side by side, hatching thin
// or wide, the inward offset and the planes that cannot be drawn, planes of
// placed parts, the plane pens; and hp2xx's and the reader's reading of
// plot files of texts and planes.
#include "editor/plot/hp_planes.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/store/page_lists.h"
#include "core/tables/system_table.h"
#include "tests/editor/plot/hp_design_fixture.h"

namespace {

using hp_test::Chain;
using hp_test::Chains;
using hp_test::kMm;
using hp_test::ReadHpgl;

// The sides of the 2 x 1 mm plane at (1, 1) mm in plotter units, in order.
const std::vector<Chain> kSides{
    {{40, 40}, {120, 40}}, {{120, 40}, {120, 80}}, {{120, 80}, {40, 80}}, {{40, 80}, {40, 40}}};

int OpenFiles() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

size_t Occurrences(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

struct HpPlanes : hp_test::HpDesignFixture {
  void SetUp() override {
    HpDesignFixture::SetUp();
    SYS_SetFigPlaneMethod_Offset(ctx, 0);  // the tests that move outlines ask for it
  }
  // A board plane on level 1 (plane line 4) of the net; its page.
  // With 'island' an island of a quarter of its height square in its middle.
  static DataPH* BoardPlane(int32_t x, int32_t y, int32_t w, int32_t h, int32_t net = -1, bool island = false) {
    const int32_t holePoints = 4;
    DataPH* page = PZB_AppendPlanePage(1, 0, 4, island ? 1 : 0, island ? &holePoints : nullptr);
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    std::vector<PzbRec> recs = RectanglePlane(x, y, w, h);
    recs[0].head.phNet = net;
    if (island) {
      const int32_t side = h / 4;
      std::vector<PzbRec> hole = RectanglePlane(x + (w - side) / 2, y + (h - side) / 2, side, side);
      hole[0].head.kind = kPzbIslandHead;
      recs.insert(recs.end(), hole.begin(), hole.end());
    }
    std::copy(recs.begin(), recs.end(), static_cast<PzbRec*>(DAM_GetPageData(page)));
    page->cnt = static_cast<int32_t>(recs.size());
    return page;
  }
  // The plane line's base size 9 'width' wide (design and plot tables).
  void Width(int32_t width) {
    SetAperture(9, width, width);
    SizesChanged();
  }
};

TEST_F(HpPlanes, OutlinesOnlyAreTheSidesOfThePlaneItselfOneStrokeEach) {
  SYS_SetFigPlaneMethod_Offset(ctx, 1);  // not applied to outlines only
  Set().fillOutline = 1;
  BoardPlane(kMm, kMm, 2 * kMm, kMm);
  for (const int16_t format : {0, 1}) {
    SCOPED_TRACE(format);
    Set().format = format;
    ASSERT_EQ(Pass(HpOutPlanes), 1);
    EXPECT_EQ(Chains(ReadHpgl(Body())), kSides) << Body();
    EXPECT_EQ(Counted(4, 9), 1);
  }
}

TEST_F(HpPlanes, HatchStrokesAreThinUnlessHpgl2FillsSolid) {
  Width(20000);
  DataPH* plane = BoardPlane(kMm, kMm, 2 * kMm, kMm);
  HatchLineList* hatch = PZB_Hatching(plane);
  ASSERT_NE(hatch, nullptr);
  const size_t strokes = static_cast<size_t>(hatch->last) + 1;
  MemFree(nullptr, hatch, nullptr);
  struct Case {
    int16_t format, solid;
    const char* sideDown;   // how a side's chain starts
    const char* hatchDown;  // how a hatch stroke's chain starts
  };
  for (const Case& k : {Case{1, 0, "PW0.2LA1,2PD;", "PW0.0LA1,4PD;"}, Case{1, 1, "PW0.2LA1,2PD;", "PW0.2LA1,2PD;"},
                        Case{0, 0, nullptr, "PD;"}}) {
    SCOPED_TRACE(testing::Message() << k.format << "/" << k.solid);
    Set().format = k.format;
    Set().hatch = k.solid;
    ASSERT_EQ(Pass(HpOutPlanes), 1);
    const std::string body = Body();
    const std::vector<Chain> chains = Chains(ReadHpgl(body));
    ASSERT_GT(chains.size(), 4u) << body;
    // The hatch strokes follow the sides: horizontal, inside the plane.
    const std::vector<Chain> hatchChains(chains.end() - static_cast<std::ptrdiff_t>(strokes), chains.end());
    for (const Chain& c : hatchChains) {
      ASSERT_EQ(c.size(), 2u);
      EXPECT_EQ(c[0].second, c[1].second);
      EXPECT_GT(c[0].second, 40);
      EXPECT_LT(c[0].second, 80);
    }
    if (k.sideDown) {
      EXPECT_EQ(std::vector<Chain>(chains.begin(), chains.begin() + 4), kSides);
      const bool same = std::string(k.sideDown) == k.hatchDown;
      EXPECT_EQ(Occurrences(body, k.sideDown), same ? 4 + strokes : 4u) << body;
      if (!same) {
        EXPECT_EQ(Occurrences(body, k.hatchDown), strokes) << body;
      }
    } else {  // HPGL: the sides are the outlines of wide strokes
      ASSERT_EQ(chains.size(), 4 + strokes) << body;
      for (size_t i = 0; i < 4; ++i) EXPECT_NE(chains[i], kSides[i]) << body;
    }
  }
}

TEST_F(HpPlanes, WithoutTheOffsetMethodTheOutlineIsTheBoundaryAndItIsHatched) {
  Width(20000);
  Set().format = 1;
  BoardPlane(kMm, kMm, 2 * kMm, kMm);
  ASSERT_EQ(Pass(HpOutPlanes), 1);
  const std::vector<Chain> chains = Chains(ReadHpgl(Body()));
  ASSERT_GT(chains.size(), 4u);
  EXPECT_EQ(std::vector<Chain>(chains.begin(), chains.begin() + 4), kSides);

  // With the offset method the outline moves inwards by half the width.
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  ASSERT_EQ(Pass(HpOutPlanes), 1);
  const std::vector<Chain> moved = Chains(ReadHpgl(Body()));
  ASSERT_GT(moved.size(), 4u);
  EXPECT_EQ(moved[0], (Chain{{44, 44}, {116, 44}})) << Body();
}

TEST_F(HpPlanes, APlaneTheOffsetCannotMoveStopsTheRunAndClosesTheFile) {
  const struct {
    int32_t width;
    const char* line;
  } cases[] = {
      {0, "単体塗込み(レベル[1]、塗込みライン番号[4])のライン幅がゼロの為、出力できません\r\n処理中止\r\n"},
      {300000, "単体塗込み(レベル[1]、塗込みライン番号[4])のライン幅が太すぎる為、出力できません\r\n処理中止\r\n"},
  };
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  BoardPlane(kMm, kMm, 2 * kMm, kMm);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.width);
    Width(k.width);
    tolva::test::MsgBoxScript::AllowAll();
    const int before = OpenFiles();
    EXPECT_EQ(RunPlot(), 0);
    EXPECT_EQ(OpenFiles(), before);
    EXPECT_NE(HpSummary().find(k.line), std::string::npos) << HpSummary();
    ASSERT_FALSE(hp_test::HpFixture::BoxTexts().empty());
    EXPECT_EQ(hp_test::HpFixture::BoxTexts().front(), "塗込み処理中に続行不能エラーの為、強制終了しました");
  }
}

TEST_F(HpPlanes, APlaneWhoseOutlineCannotBeReadStopsTheRunWithTheTooWideLine) {
  Width(20000);
  DataPH* plane = BoardPlane(kMm, kMm, 2 * kMm, kMm);
  auto* head = &static_cast<PzbRec*>(DAM_GetPageData(plane))[0].head;
  head->n = head->n2 = 40;  // a loop running past the page
  const int before = OpenFiles();
  EXPECT_EQ(RunPlot(), 0);
  EXPECT_EQ(OpenFiles(), before);
  EXPECT_NE(HpSummary().find("単体塗込み(レベル[1]、塗込みライン番号[4])のライン幅が太すぎる為、出力できません\r\n処理中止\r\n"),
            std::string::npos)
      << HpSummary();
  ASSERT_FALSE(hp_test::HpFixture::BoxTexts().empty());
  EXPECT_EQ(hp_test::HpFixture::BoxTexts().front(), "塗込み処理中に続行不能エラーの為、強制終了しました");
}

TEST_F(HpPlanes, AShapePlaneIsDrawnAtEveryPlacementOfItsPart) {
  Set().fillOutline = 1;
  hp.levelTbl->rows[1].swapLevel = 1;
  ShapePage<PzbRec>(kKindShapePlane, 1, 77, RectanglePlane(0, 0, 2 * kMm, kMm));
  PlacePart(77, 10 * kMm, 0, 0);
  PlacePart(77, 20 * kMm, 0, kPlaceMirrorX);
  ASSERT_EQ(Pass(HpOutPlanes), 1);
  const std::vector<Chain> expected{
      {{400, 0}, {480, 0}}, {{480, 0}, {480, 40}}, {{480, 40}, {400, 40}}, {{400, 40}, {400, 0}},
      {{800, 0}, {720, 0}}, {{720, 0}, {720, 40}}, {{720, 40}, {800, 40}}, {{800, 40}, {800, 0}},
  };
  EXPECT_EQ(Chains(ReadHpgl(Body())), expected) << Body();
  EXPECT_EQ(Counted(4, 9), 2);
}

TEST_F(HpPlanes, AnArcSideKeepsItsSideOfTheChordUnderAMirroredPlacement) {
  Set().fillOutline = 1;
  Set().format = 1;
  hp.levelTbl->rows[1].swapLevel = 1;
  // A half disc of radius 1 mm over the chord (0, 0)-(2, 0) mm.
  std::vector<PzbRec> recs(5);
  recs[0].head = MakePzbHead(kPzbOutlineHead, 4, 4, 0);
  const struct {
    uint16_t kind;
    int32_t x, length;
  } points[] = {{kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}, {kPzbPoint, 2 * kMm, 0}, {kPzbArcCcw, kMm, kMm}};
  for (int i = 0; i < 4; ++i) {
    recs[1 + i] = PzbRec{};
    recs[1 + i].pt.kind = points[i].kind;
    recs[1 + i].pt.x = points[i].x;
    recs[1 + i].pt.length = points[i].length;
  }
  ShapePage<PzbRec>(kKindShapePlane, 1, 77, recs);
  PlacePart(77, 10 * kMm, 0, 0);
  PlacePart(77, 20 * kMm, 0, kPlaceMirrorX);
  ASSERT_EQ(Pass(HpOutPlanes), 1);
  const hp_test::Hpgl h = ReadHpgl(Body());
  ASSERT_FALSE(h.strokes.empty()) << Body();
  double low = 0, high = 0, left = 1e9, right = -1e9;
  for (const hp_test::Hpgl::Seg& g : h.strokes)
    for (const auto& [x, y] : {std::make_pair(g.x1, g.y1), std::make_pair(g.x2, g.y2)}) {
      low = std::min(low, y), high = std::max(high, y);
      left = std::min(left, x), right = std::max(right, x);
    }
  EXPECT_GT(low, -0.5) << Body();  // both arcs bulge upwards
  EXPECT_NEAR(high, 40, 0.5) << Body();
  EXPECT_NEAR(left, 400, 0.5);
  EXPECT_NEAR(right, 800, 0.5);
}

TEST_F(HpPlanes, PlanePensComeFromTheNetPenOrTheBaseSizeAndAreWarnedOncePerPlaneLine) {
  Set().fillOutline = 1;
  BoardPlane(kMm, kMm, 2 * kMm, kMm, 7);
  BoardPlane(4 * kMm, kMm, 2 * kMm, kMm);
  ShapePage<PzbRec>(kKindShapePlane, 1, 77, RectanglePlane(0, 0, 2 * kMm, kMm));
  PlacePart(77, 10 * kMm, 0, 0);

  // No pen for base size 9: nothing drawn, one line per source.
  Pen(9).linePen = 0;
  ASSERT_EQ(Pass(HpOutPlanes), 1);
  EXPECT_EQ(Body(), "");
  const std::string sum = HpSummary();
  EXPECT_EQ(Occurrences(sum, "塗込ライン[4]番(基準サイズ[9]番)はペン番号未設定の為、ＨＰ出力しませんでした。[塗込み]\r\n"), 1u)
      << sum;
  EXPECT_EQ(
      Occurrences(sum, "塗込ライン[4]番(基準サイズ[9]番)はペン番号未設定の為、ＨＰ出力しませんでした。[部品塗込み]\r\n"),
      1u)
      << sum;

  // Net 7 plots with its own pen; the other planes with the base size's.
  Pen(9).linePen = 5;
  Set().netPen = 1;
  hp.netPens[0] = HpNetListNew(1);
  hp.netPens[0]->count = 1;
  hp.netPens[0]->entries[1] = {7, "N7", 3, 0};
  ASSERT_EQ(Pass(HpOutPlanes), 1);
  const std::string body = Body();
  EXPECT_EQ(body.rfind("PA0,0;SP0;SP3;", 0), 0u) << body;
  const size_t second = body.find("PA0,0;SP0;SP5;");
  ASSERT_NE(second, std::string::npos) << body;
  EXPECT_EQ(Chains(ReadHpgl(body.substr(0, second))).size(), 4u);   // the plane of net 7
  EXPECT_EQ(Chains(ReadHpgl(body.substr(second))).size(), 8u);      // the other two
}

// ---- Outside check -------------------------------------------------------------

TEST_F(HpPlanes, PlotFilesOfTextsAndPlanesReadCleanInHp2xxAndTheReader) {
  const FontPoint b[] = {{10, 0}, {0, 0}, {10, 0}, {kFntPenLift, kFntPenLift}, {0, 10}, {10, 10}};
  FNT_Entry('B', 6, b);
  Width(20000);
  Pen(9).widthFlag = 1;
  Pen(9).linePen = 3;  // hp2xx knows pens 1 to 8
  BoardPlane(kMm, kMm, 2 * kMm, kMm, -1, true);  // island (75, 55)-(85, 65)
  TextRec t = TextOf("BB", kMm, 3 * kMm, 320000);
  ASSERT_NE(PDT_InsertNewData(1, &t, nullptr), nullptr);
  ShapePage<PzbRec>(kKindShapePlane, 1, 77, RectanglePlane(0, 0, kMm, kMm));
  ShapePage<TextRec>(kKindShapeText, 1, 77, {TextOf("B", 0, 2 * kMm, 320000)});
  PlacePart(77, 10 * kMm, 0, 0);
  struct Case {
    int16_t format, recordMode, solid;
  };
  for (const Case& k : {Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 0, 0}, Case{1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "format " << k.format << " records " << k.recordMode << " solid " << k.solid);
    Set().format = k.format;
    Set().recordMode = k.recordMode;
    Set().hatch = k.solid;
    ASSERT_EQ(RunPlot(), 1);  // the whole file
    const hp_test::Hpgl h = ReadHpgl(Plot());
    EXPECT_TRUE(h.unknown.empty()) << Plot();
    // The sides of the board plane and its island and the first stroke of
    // the texts in plotter units, wherever they are in the file.
    const std::vector<Chain> chains = Chains(h);
    if (k.format == 1) {
      for (const Chain& side : kSides) EXPECT_NE(std::find(chains.begin(), chains.end(), side), chains.end());
      const Chain islandSide{{75, 55}, {85, 55}};
      EXPECT_NE(std::find(chains.begin(), chains.end(), islandSide), chains.end());
      // No stroke crosses the island.
      int beside = 0;  // hatch strokes beside the island
      for (const Chain& c : chains) {
        if (c.size() != 2 || c[0].second != c[1].second || c[0].second <= 55 || c[0].second >= 65) continue;
        ++beside;
        EXPECT_FALSE(std::min(c[0].first, c[1].first) < 80 && std::max(c[0].first, c[1].first) > 80) << Plot();
      }
      EXPECT_GT(beside, 0) << Plot();
      EXPECT_NE(std::find(chains.begin(), chains.end(), Chain{{40, 120}, {80, 120}}), chains.end());
      EXPECT_NE(std::find(chains.begin(), chains.end(), Chain{{400, 80}, {440, 80}}), chains.end());
    }
    // hp2xx reads the records' contents: a fixed record may end inside a
    // command.
    std::string flat;
    for (const char c : Plot())
      if (c != '\r' && c != '\n') flat += c;
    const std::string name = "texts_planes_" + std::to_string(k.format) + std::to_string(k.recordMode) + ".plt";
    std::ofstream(Native(name), std::ios::binary) << flat;
    std::string complaints;
    HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native(name), &complaints));
    EXPECT_EQ(complaints, "") << flat;
  }
}

}  // namespace
