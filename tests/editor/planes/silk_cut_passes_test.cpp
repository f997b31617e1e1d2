// The ordinary silk-cut passes on small boards: the cut area of square and
// round pads, mirrored VIAs on the swap level, the one growth of a square pad,
// texts in their own frame, hidden levels; and the grid against the walk of
// every record for every obstacle on seeded boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/text_line_rect.h"
#include "editor/planes/silk_cut_passes.h"
#include "tests/editor/planes/silk_cut_fixture.h"

namespace tolva::test {
namespace {

constexpr int16_t kSilk = 4, kHiddenSilk = 5, kTextLevel = 6, kHiddenLevel = 3;
constexpr int32_t kC = 50;  // clearance

struct SilkPasses : SilkCutFixture {
  void SetUp() override {
    SilkCutFixture::SetUp();
    SetLevel(kSilk, 0, 5);
    SetLevel(kHiddenSilk, 0, 5);
    Hide(kHiddenSilk);
    tables2_test::Put<int16_t>(Level(1), 32, 2);  // level 1 shows level 2 on the other side
    SetLevel(2, 2, 2);
    tables2_test::Put<int32_t>(Level(2), 12, 2);
    TVT_Get_TvtViaLayerTbl(Vias())[2].layer = 2;
    SetAperture(9, 1000, 0);
    Via(5)->apt[2] = 9;
    LineRow(6)->width = 40;
    LineRow(6)->aptNo = 0;
    SilkCut_SetLiteralWalk(false);
  }
  void TearDown() override {
    SilkCut_SetLiteralWalk(false);
    SilkCutFixture::TearDown();
  }
  void ViaAt(FmtXY at, uint32_t status = 0) {
    QNFigRec r = ViaRec(at.x, at.y, status);
    DataPH* page = nullptr;
    ASSERT_NE(PDV_InsertNewData(&r, &page), nullptr);
  }
  void Silk(FmtXY a, FmtXY b, int16_t level = kSilk, int32_t row = 5) {
    QNFigRec r = LineRec(a, b);
    r.tableNo = row;
    Put(level, r);
  }
  // A text of w x h at the origin turned by 'degrees', optionally mirrored.
  void Text(int16_t level, FmtXY at, int32_t w, int32_t h, int32_t degrees, bool mirrored = false) {
    TextRec t{};
    t.kind = 0x3300;
    t.textLineNo = 1;
    t.flags = MakePlaceFlags(mirrored ? 1 : 0, degrees * 1000);
    t.x = at.x, t.y = at.y, t.width = w, t.height = h;
    const FmtXY local[4] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
    for (int i = 0; i < 4; ++i) {
      const FmtXY p = MrrAndRotAtGenten(local[i].x, local[i].y, t.flags);
      t.corner[i] = {p.x + at.x, p.y + at.y};
    }
    DataPH* page = nullptr;
    ASSERT_NE(PDT_InsertNewData(level, &t, &page), nullptr);
  }
  static void DeleteTexts() {
    for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0))
      for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
        static_cast<TextRec*>(DAM_GetPageData(p))[i].status = kFigDeleted;
  }
  static std::vector<std::vector<int32_t>> Ends(const std::vector<QNFigRec>& recs) {
    std::vector<std::vector<int32_t>> out;
    for (const QNFigRec& r : recs) {  // a line's way does not matter
      int32_t e[4] = {r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2};
      if (r.kind == kFigKindLine) SilkCut_SortLineEnds(e);
      out.push_back({e[0], e[1], e[2], e[3]});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  using E = std::vector<std::vector<int32_t>>;
};

TEST_F(SilkPasses, PadsCutTheirAreaGrownByClearanceAndHalfTheLine) {
  ASSERT_EQ(SilkCut_ViaLayerLevel(ctx), 1);
  struct {
    const char* name;
    uint16_t shape;
    int32_t w, h;
    uint32_t viaStatus;
    E want;
  } cases[] = {
      // 400 x 200 square: x by 200 + 50 + 5, y by 100 + 50 + 5.
      {"square", 1, 400, 200, 0,
       {{-2000, 0, -255, 0}, {0, -2000, 0, -155}, {0, 155, 0, 2000}, {255, 0, 2000, 0}}},
      // Round 300: radius 50 + 150 + 5.
      {"round", 0, 300, 0, 0, {{-2000, 0, -205, 0}, {0, -2000, 0, -205}, {0, 205, 0, 2000}, {205, 0, 2000, 0}}},
      // A square without a height is as high as it is wide: 200 + 50 + 5.
      {"square of one size", 1, 400, 0, 0,
       {{-2000, 0, -255, 0}, {0, -2000, 0, -255}, {0, 255, 0, 2000}, {255, 0, 2000, 0}}},
      // Mirrored: the round 1000 pad of the swap level, radius 50 + 500 + 5.
      {"mirrored on the swap level", 1, 400, 200, kFigMirrored,
       {{-2000, 0, -555, 0}, {0, -2000, 0, -555}, {0, 555, 0, 2000}, {555, 0, 2000, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetAperture(7, c.w, c.h, c.shape);
    ViaAt({0, 0}, c.viaStatus);
    Silk({-2000, 0}, {2000, 0});
    Silk({0, -2000}, {0, 2000});
    EXPECT_EQ(SilkCut_ViaPins(ctx, 0, kKindFigVias, kC), 2);
    EXPECT_EQ(Ends(Live(kSilk)), c.want);
    by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) { return r.status = kFigDeleted, true; });
    by_flag::ForEachRecord<FigViaKind>([](DataPH*, int16_t, QNFigRec& r) { return r.status = kFigDeleted, true; });
  }
}

// Known divergence kept on purpose: a square pad is grown once, by the width
// of the first silk record looked at, whatever the width of the others.
TEST_F(SilkPasses, ASquarePadIsGrownByTheFirstRecordsWidthOnly) {
  SetAperture(7, 400, 200, 1);
  ViaAt({0, 0});
  Silk({-2000, 0}, {2000, 0}, kSilk, 5);  // width 10, looked at first
  Silk({0, -2000}, {0, 2000}, kSilk, 6);  // width 40
  EXPECT_EQ(SilkCut_ViaPins(ctx, 0, kKindFigVias, kC), 2);
  EXPECT_EQ(Ends(Live(kSilk)), (E{{-2000, 0, -255, 0}, {0, -2000, 0, -155}, {0, 155, 0, 2000}, {255, 0, 2000, 0}}));
}

TEST_F(SilkPasses, HiddenLevelsAndMissingPadsCutNothing) {
  ViaAt({0, 0});
  Silk({-2000, 0}, {2000, 0}, kHiddenSilk);
  Text(kHiddenLevel, {-500, -500}, 1000, 1000, 0);
  Silk({-2000, 5000}, {2000, 5000});
  Text(kHiddenLevel, {-500, 4500}, 1000, 1000, 0);
  EXPECT_EQ(SilkCut_ViaPins(ctx, 0, kKindFigVias, kC), 0);
  EXPECT_EQ(SilkCut_Texts(ctx, 0, kC), 0);
  EXPECT_EQ(Live(kHiddenSilk).size(), 1u);
  // A via number without an aperture on the VIA layer is no obstacle.
  Via(5)->apt[1] = 0;
  Silk({-2000, 0}, {2000, 0});
  EXPECT_EQ(SilkCut_ViaPins(ctx, 0, kKindFigVias, kC), 0);
  // Marked mode: unmarked silk and obstacles are left.
  Via(5)->apt[1] = 7;
  EXPECT_EQ(SilkCut_ViaPins(ctx, 1, kKindFigVias, kC), 0);
}

TEST_F(SilkPasses, TextsCutInTheirOwnFrame) {
  const int32_t g = kC + 5 + Get_TextLine_Size(1) / 2;
  struct {
    const char* name;
    int32_t degrees;
    bool mirrored;
  } cases[] = {{"upright", 0, false}, {"turned by 90", 90, false}, {"mirrored and turned", 90, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text covers x in [-1000, 0], y in [0, 3000] in every case.
    if (c.degrees == 0) Text(kTextLevel, {-1000, 0}, 1000, 3000, 0);
    else Text(kTextLevel, {0, c.mirrored ? 3000 : 0}, 3000, 1000, 90, c.mirrored);
    Silk({-500, -2000}, {-500, 5000});
    // A clockwise arc over the text, its ends outside.
    QNFigRec arc = ArcRec(kFigKindArcCw, {-500, 0}, 2000, {-2500, 0}, {1500, 0});
    Put(kSilk, arc);
    EXPECT_EQ(SilkCut_Texts(ctx, 0, kC), 2);
    std::vector<QNFigRec> live = Live(kSilk);
    std::vector<QNFigRec> lines, arcs;
    for (const QNFigRec& r : live) (r.kind == kFigKindLine ? lines : arcs).push_back(r);
    EXPECT_EQ(Ends(lines), (E{{-500, -2000, -500, -g}, {-500, 3000 + g, -500, 5000}}));
    // The arc's pieces run counterclockwise over the arc's own points.
    ASSERT_EQ(arcs.size(), 2u);
    for (const QNFigRec& a : arcs) {
      EXPECT_EQ(a.kind, kFigKindArcCcw);
      EXPECT_EQ(a.p.centre.x, -500);
      EXPECT_EQ(a.p.centre.y, 0);
      EXPECT_GE(std::min(a.u.ends.y1, a.u.ends.y2), 0);
      const FmtXY mid = Get_Circum_Center(a.u.ends.x1, a.u.ends.y1, a.u.ends.x2, a.u.ends.y2, -500, 0, 2000);
      EXPECT_GT(mid.y, 0) << "piece on the wrong half of the circle";
      EXPECT_TRUE(mid.x < -1000 - g || mid.x > g) << "piece over the text";
    }
    by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) { return r.status = kFigDeleted, true; });
    DeleteTexts();
  }
}

// The grid gives every obstacle only the records it may reach; the result,
// the reports and their order are those of walking every record.
TEST_F(SilkPasses, GridKeepsTheResultOfTheFullWalk) {
  struct Outcome {
    int32_t cut = 0;
    std::vector<std::vector<unsigned char>> records;
    std::vector<std::vector<int32_t>> reports;
  };
  auto run = [&](unsigned seed, bool literal) {
    SetLevel(7, 0, 5);
    SetAperture(9, 800, 500, 1);  // mirrored vias: a square pad on the swap level
    std::mt19937 rng(seed);
    auto coord = [&] { return static_cast<int32_t>(rng() % 40001) - 20000; };
    for (int i = 0; i < 40; ++i) ViaAt({coord(), coord()}, rng() % 3 == 0 ? uint32_t{kFigMirrored} : 0u);
    for (int i = 0; i < 12; ++i) {
      const int32_t w = 1000 + int32_t(rng() % 4000), h = 500 + int32_t(rng() % 1500);
      Text(kTextLevel, {coord(), coord()}, w, h, int32_t(rng() % 12) * 30, rng() % 4 == 0);
    }
    for (int i = 0; i < 160; ++i) {
      const FmtXY a{coord(), coord()};
      const int16_t level = rng() % 5 == 0 ? 7 : kSilk;
      if (rng() % 4 == 0) {
        const int32_t r = 500 + int32_t(rng() % 5000);
        const FmtXY s{a.x + r, a.y}, e{a.x, a.y + (rng() % 2 ? r : -r)};
        Put(level, ArcRec(rng() % 2 ? kFigKindArcCw : kFigKindArcCcw, a, r, s, e));
      } else {
        Silk(a, {a.x + int32_t(rng() % 9000) - 4500, a.y + int32_t(rng() % 9000) - 4500}, level,
             rng() % 2 ? 5 : 6);
      }
    }
    SilkCut_SetLiteralWalk(literal);
    TZMC_TestTakeReports();
    Outcome o;
    o.cut = SilkCut_ViaPins(ctx, 0, kKindFigVias, kC) + SilkCut_Texts(ctx, 0, kC);
    by_flag::ForEachRecord<FigLineKind>([&](DataPH* p, int16_t, QNFigRec& r) {
      std::vector<unsigned char> bytes(sizeof r + 2);
      std::memcpy(bytes.data(), &r, sizeof r);
      const int32_t level = dam_Get_key_of_DataPH(p, 1);
      std::memcpy(bytes.data() + sizeof r, &level, 2);
      o.records.push_back(bytes);
      return true;
    });
    for (const TzmcReport& r : TZMC_TestTakeReports()) o.reports.push_back({r.operation, r.elementNo});
    return o;
  };
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Outcome all = run(seed, true);
    TearDown();
    SetUp();
    const Outcome grid = run(seed, false);
    TearDown();
    SetUp();
    EXPECT_GT(all.cut, 10);
    EXPECT_EQ(grid.cut, all.cut);
    EXPECT_TRUE(grid.records == all.records);
    EXPECT_TRUE(grid.reports == all.reports);
  }
}

}  // namespace
}  // namespace tolva::test
