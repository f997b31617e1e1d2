// The SMD silk cut on small boards: pad lines of front, turned and back-side
// parts, silk on the pad level, round and rectangular pad planes (a turned
// one too), marking in a box and near a line, a moved pad after marking, the
// display bits and marks, and the SMD painter's pen, colour and mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/base/geometry/rotation.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/level_table.h"
#include "editor/planes/silk_cut_smd.h"
#include "tests/editor/planes/silk_cut_fixture.h"

namespace tolva::test {
namespace {

constexpr int16_t kPadLevel = 1, kBackPadLevel = 2, kSilk = 4, kSilk2 = 6;
constexpr int32_t kPadRow = 7;  // aperture 9: 200 wide
constexpr int32_t kC = 50;      // clearance
constexpr int32_t kKey = 40;    // shape key

struct SilkSmd : SilkCutFixture {
  void SetUp() override {
    SilkCutFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    SetLevel(kSilk, 0, 5);
    SetLevel(kSilk2, 0, 5);
    SetLevel(kBackPadLevel, 2, 2);
    tables2_test::Put<int16_t>(Level(kPadLevel), 32, kBackPadLevel);  // the two sides show each other
    tables2_test::Put<int16_t>(Level(kBackPadLevel), 32, kPadLevel);
    SetAperture(9, 200, 200, 1);
    LineRow(kPadRow)->aptNo = 9;
    TLV_SetActiveLevel(TLV_Get_TlvClass(), kPadLevel);
  }

  DataPH* Part(FmtXY at, PlaceFlags placement = 0, int32_t key = kKey) {
    DataPH* page = PDP_AllocNewDataArea_Sym();
    EXPECT_NE(page, nullptr);
    dam_Set_cnt_of_DataPH(page, 1);
    auto& s = *static_cast<SymbolRec*>(DAM_GetPageData(page));
    s = SymbolRec{};
    s.shapeKey = key, s.x = at.x, s.y = at.y, s.placement = placement;
    return page;
  }
  void PadLine(int16_t level, FmtXY a, FmtXY b, uint32_t status = kPdpPinPad, int32_t key = kKey) {
    DataPH* page = PDP_AllocNewDataArea_ShpLin(level, key, 1);
    ASSERT_NE(page, nullptr);
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, kPadRow, -1, -1, -1, a.x, a.y, b.x, b.y);
    r.status = status;
    *static_cast<QNFigRec*>(DAM_GetPageData(page)) = r;
    dam_Set_cnt_of_DataPH(page, 1);
  }
  static PzbRec Point(uint16_t kind, FmtXY p, int32_t length = 0) {
    PzbRec r{};
    r.pt.kind = kind, r.pt.x = p.x, r.pt.y = p.y, r.pt.length = length;
    return r;
  }
  DataPH* Plane(int16_t level, const std::vector<PzbRec>& recs) {
    DataPH* page = PDP_AllocNewDataArea_ShpPln2(level, 0, kKey, int32_t(recs.size()));
    EXPECT_NE(page, nullptr);
    std::memcpy(DAM_GetPageData(page), recs.data(), recs.size() * sizeof(PzbRec));
    dam_Set_cnt_of_DataPH(page, int32_t(recs.size()));
    return page;
  }
  // A round pad: outline head, start, point, centre with the radius.
  DataPH* RoundPad(FmtXY c, int32_t r) {
    PzbRec head{};
    head.head = MakePzbHead(kPzbOutlineHead, 1, 3, 0);
    return Plane(kPadLevel, {head, Point(kPzbStartPoint, {c.x + r, c.y}), Point(kPzbPoint, {c.x + r, c.y}),
                             Point(kPzbArcCcw, c, r)});
  }
  DataPH* RectPad(MinMaxRect b) {
    PzbRec head{};
    head.head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
    return Plane(kPadLevel, {head, Point(kPzbStartPoint, {b.minx, b.miny}), Point(kPzbPoint, {b.maxx, b.miny}),
                             Point(kPzbPoint, {b.maxx, b.maxy}), Point(kPzbPoint, {b.minx, b.maxy}),
                             Point(kPzbPoint, {b.minx, b.miny})});
  }
  void Silk(FmtXY a, FmtXY b, int16_t level = kSilk, uint32_t status = 0) { Put(level, LineRec(a, b, status)); }
  // The sorted ends of the live silk lines of the level.
  static std::vector<std::array<int32_t, 4>> Ends(int16_t level = kSilk) {
    std::vector<std::array<int32_t, 4>> out;
    for (const QNFigRec& r : Live(level)) {
      std::array<int32_t, 4> e{r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2};
      SilkCut_SortLineEnds(e.data());
      out.push_back(e);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<QNFigRec*> PadLines() {
    std::vector<QNFigRec*> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindShapeLine, 0, 0); p; p = dam_PrevPage(p, kKindShapeLine, 0, 0))
      out.push_back(static_cast<QNFigRec*>(DAM_GetPageData(p)));
    return out;
  }
  using Ends4 = std::vector<std::array<int32_t, 4>>;
};

TEST_F(SilkSmd, PadLinesCutSilkBackToTheirPlacedRectangle) {
  // The pad line runs from -500 to 500 along x in the part, 200 wide: with
  // the clearance and half the silk width (5) the silk stops 655 along it
  // and 155 across it from the part's origin.
  struct Case {
    const char* name;
    PlaceFlags placement;
    int16_t padPage, active;
    bool alongX;  // the silk runs along x (else along y)
    Ends4 expected;
  };
  const Ends4 keptAcross{{10000, -3000, 10000, -155}, {10000, 155, 10000, 3000}};
  const Ends4 whole{{10000, -3000, 10000, 3000}};
  const Case cases[] = {
      {"front", 0, kPadLevel, kPadLevel, false, keptAcross},
      {"turned a quarter", MakePlaceFlags(0, 90000), kPadLevel, kPadLevel, true,
       {{7000, 0, 9845, 0}, {10155, 0, 13000, 0}}},
      {"back side on the swapped level", MakePlaceFlags(1, 0), kBackPadLevel, kPadLevel, false, keptAcross},
      {"back side, its page's own level active", MakePlaceFlags(1, 0), kBackPadLevel, kBackPadLevel, false, whole},
      {"front on another level", 0, kBackPadLevel, kPadLevel, false, whole},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    Part({10000, 0}, k.placement);
    PadLine(k.padPage, {-500, 0}, {500, 0});
    if (k.alongX) Silk({7000, 0}, {13000, 0});
    else Silk({10000, -3000}, {10000, 3000});
    EXPECT_EQ(SilkCut_SMDLINLine(ctx, 0, k.active, kC), k.expected == whole ? 0 : 1);
    EXPECT_EQ(Ends(), k.expected);
  }
}

TEST_F(SilkSmd, SilkOnThePadLevelIsNeverCutAndDeletedOrPlainLinesAreNoPads) {
  SetLevel(kPadLevel, 1, 5);  // the pad level is a silk level too
  Part({0, 0});
  PadLine(kPadLevel, {-500, 0}, {500, 0});
  PadLine(kPadLevel, {-500, 2000}, {500, 2000}, 0);                         // no pad bit
  PadLine(kPadLevel, {-500, -2000}, {500, -2000}, kPdpPinPad | kPdpDeleted);  // deleted
  Silk({0, -3000}, {0, 3000}, kPadLevel);
  Silk({0, -3000}, {0, 3000}, kSilk2);
  EXPECT_EQ(SilkCut_SMDLINLine(ctx, 0, kPadLevel, kC), 1);
  EXPECT_EQ(Ends(kPadLevel), (Ends4{{0, -3000, 0, 3000}}));
  EXPECT_EQ(Ends(kSilk2), (Ends4{{0, -3000, 0, -155}, {0, 155, 0, 3000}}));
}

TEST_F(SilkSmd, PadPlanesCutRoundWithTheSilkWidthAndRectanglesByTheirWholeBox) {
  // Round: radius 300 + 50 + 5.
  Part({0, 0});
  RoundPad({0, 0}, 300);
  Silk({-3000, 0}, {3000, 0});
  EXPECT_EQ(SilkCut_SMDPLNLine(ctx, 0, kPadLevel, kC), 1);
  EXPECT_EQ(Ends(), (Ends4{{-3000, 0, -355, 0}, {355, 0, 3000, 0}}));

  // Rectangular, on a part turned by 45 degrees: the pad's corners reach
  // about 424 from its origin along both axes; the cut takes their whole
  // box (grown by 50 + 5), so nothing of the pad stays under silk.
  TearDown();
  SetUp();
  Part({0, 0}, MakePlaceFlags(0, 45000));
  RectPad({-300, -300, 300, 300});
  Silk({-3000, 0}, {3000, 0});
  Silk({0, -3000}, {0, 3000});
  EXPECT_EQ(SilkCut_SMDPLNLine(ctx, 0, kPadLevel, kC), 2);
  const int32_t reach = MrrAndRotAtGenten(300, 300, MakePlaceFlags(0, 45000)).y + kC + 5;
  EXPECT_EQ(Ends(), (Ends4{{-3000, 0, -reach, 0}, {0, -3000, 0, -reach}, {0, reach, 0, 3000}, {reach, 0, 3000, 0}}));
}

TEST_F(SilkSmd, ARectangularPadIsGrownOnceByTheFirstSilkWidth) {
  LineRow(6)->width = 40;
  LineRow(6)->aptNo = 0;
  Part({0, 0});
  RectPad({-300, -200, 300, 200});
  Silk({-3000, 0}, {3000, 0});  // width 10, examined first
  QNFigRec wide = LineRec({0, -3000}, {0, 3000});
  wide.tableNo = 6;
  Put(kSilk, wide);
  EXPECT_EQ(SilkCut_SMDPLNLine(ctx, 0, kPadLevel, kC), 2);
  // Both against x +-355, y +-255: the wide line keeps 5, not 20, past the box.
  EXPECT_EQ(Ends(), (Ends4{{-3000, 0, -355, 0}, {0, -3000, 0, -255}, {0, 255, 0, 3000}, {355, 0, 3000, 0}}));
}

TEST_F(SilkSmd, MarkingInABoxAndNearALineAndTheMarkedPass) {
  DataPH* part = Part({0, 0});
  PadLine(kPadLevel, {-500, 0}, {500, 0});
  DataPH* round = RoundPad({3000, 0}, 300);
  DataPH* rect = RectPad({5700, -300, 6300, 300});
  struct Case {
    const char* name;
    bool near;
    MinMaxRect box;
    int32_t lines, planes;
  };
  const Case cases[] = {
      {"box holding the line's end", false, {400, -10, 600, 10}, 1, 0},
      {"box over the line's middle only", false, {-100, -10, 100, 10}, 0, 0},
      {"box touching the round pad's square", false, {3300, 300, 3400, 400}, 0, 1},
      {"box holding a rectangle's corner", false, {6300, 300, 6400, 400}, 0, 1},
      {"box over the rectangle's middle only", false, {5900, -10, 6100, 10}, 0, 0},
      {"near the line within its width", true, {-100, 150, 100, 300}, 1, 0},
      {"near, beyond the width", true, {-100, 250, 100, 300}, 0, 0},
      {"near the rectangle's middle", true, {5900, -10, 6100, 10}, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto lines = k.near ? SilkCut_SMDLinMarkNear : SilkCut_SMDLinMarkBox;
    const auto planes = k.near ? SilkCut_SMDPlnMarkNear : SilkCut_SMDPlnMarkBox;
    EXPECT_EQ(lines(ctx, true, kPadLevel, k.box, 2), k.lines);
    EXPECT_EQ(planes(ctx, true, kPadLevel, k.box, 2), k.planes);
    EXPECT_EQ(PadLines()[0]->status & 2u, k.lines ? 2u : 0u) << "earlier marks are cleared first";
    EXPECT_EQ((round->status | rect->status) & 2u, k.planes ? 2u : 0u);
  }
  // The marked pass cuts only marked silk at marked pads, and a rectangular
  // pad that moved since it was marked is not cut.
  EXPECT_EQ(SilkCut_SMDPlnMarkBox(ctx, true, kPadLevel, {2000, -400, 7000, 400}, 2), 2);
  Silk({1000, 0}, {7000, 0}, kSilk, 2);
  Silk({1000, 100}, {7000, 100});  // not marked
  static_cast<SymbolRec*>(DAM_GetPageData(part))->x = 10;
  EXPECT_EQ(SilkCut_SMDPLNLine(ctx, 1, kPadLevel, kC), 1);
  const Ends4 ends = Ends();
  ASSERT_EQ(ends.size(), 3u) << ::testing::PrintToString(ends);
  EXPECT_EQ(ends[0], (std::array<int32_t, 4>{1000, 0, 10 + 3000 - 355, 0}));
  EXPECT_EQ(ends[1], (std::array<int32_t, 4>{1000, 100, 7000, 100}));
  EXPECT_EQ(ends[2], (std::array<int32_t, 4>{10 + 3000 + 355, 0, 7000, 0})) << "the moved rectangle cut nothing";
}

TEST_F(SilkSmd, DisplayBitsAndMarksComeOffAgain) {
  Part({0, 0});
  Part({2000, 0});
  PadLine(kPadLevel, {-500, 0}, {500, 0});
  DataPH* round = RoundPad({0, 1000}, 300);
  ASSERT_EQ(SilkCut_SMDLinMarkBox(ctx, true, kPadLevel, {-600, -10, 600, 10}, 2), 1);
  ASSERT_EQ(SilkCut_SMDPlnMarkBox(ctx, true, kPadLevel, {-10, 990, 10, 1010}, 2), 1);
  // The shape's records are shared: both parts' pads count.
  EXPECT_EQ(SilkCut_SMDLinFlags(ctx, 2, 1, 1, kPadLevel), 2);
  EXPECT_EQ(SilkCut_SMDPlnFlags(ctx, 2, 1, 1, kPadLevel), 2);
  EXPECT_EQ(PadLines()[0]->status & (kPdpInUse | kPdpHeld), kPdpInUse | kPdpHeld);
  EXPECT_EQ(round->status & 0x6000u, 0x6000u);
  EXPECT_EQ(SilkCut_SMDLinFlags(ctx, 2, 0, 0, kBackPadLevel), 0) << "pads of another level are left";
  dc.Clear();
  SilkCut_SMDLinPaint(ctx, 2);
  EXPECT_TRUE(Painted()) << "the marked pad line is repainted";
  SilkCut_SMDLinFlags(ctx, 2, 0, 0, kPadLevel);
  SilkCut_SMDPlnFlags(ctx, 2, 0, 0, kPadLevel);
  SilkCut_SMDLinClear(2);
  SilkCut_SMDPlnClear(2);
  EXPECT_EQ(PadLines()[0]->status, kPdpPinPad);
  EXPECT_EQ(round->status & 0x6002u, 0u);
}

TEST_F(SilkSmd, ThePainterChoosesEndsColourAndRasterOperation) {
  LineRow(kPadRow)->colour = 6;
  SetAperture(10, 200, 200, 0);
  LineRow(8)->aptNo = 10;
  LineRow(8)->colour = 6;
  struct Case {
    const char* name;
    int32_t row;
    uint32_t status;
    int draw;
    unsigned ends;
    uint32_t colour;
    int rop;
  };
  const Case cases[] = {
      {"square aperture, drawn", kPadRow, 0, 1, plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL, 0x1000006, plat::R2_COPYPEN},
      {"round aperture, drawn", 8, 0, 1, plat::PS_ENDCAP_ROUND | plat::PS_JOIN_ROUND, 0x1000006, plat::R2_COPYPEN},
      {"highlighted", kPadRow, kPdpHeld, 1, plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL, 0x1000002, plat::R2_COPYPEN},
      {"erased at rest", kPadRow, kPdpPinPad, 0, plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL, 0x1000006,
       plat::R2_MERGEPEN},
      {"erased in use", kPadRow, kPdpInUse, 0, plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL, 0x10000FF,
       plat::R2_COPYPEN},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, k.row, -1, -1, -1, -20, 0, 20, 0);
    r.status = k.status;
    dc.Clear();
    SilkCut_SMDPaintLine(ctx, nullptr, &r, kPadLevel, k.draw, false);
    const auto& e = dc.Entries();
    auto line = std::find_if(e.begin(), e.end(), [](const auto& x) { return x.call.rfind("LineTo", 0) == 0; });
    ASSERT_NE(line, e.end());
    EXPECT_TRUE(line->pen.geometric);
    EXPECT_EQ(line->pen.style & (plat::PS_ENDCAP_MASK | plat::PS_JOIN_MASK), k.ends);
    EXPECT_EQ(line->pen.color, k.colour);
    EXPECT_EQ(line->rop, k.rop);
  }
  // A back-side line shows on the swapped level; a hidden one is not drawn.
  Hide(kBackPadLevel);
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, kPadRow, -1, -1, -1, -20, 0, 20, 0);
  dc.Clear();
  SilkCut_SMDPaintLine(ctx, nullptr, &r, kPadLevel, 1, true);
  EXPECT_FALSE(Painted());
  SilkCut_SMDPaintLine(ctx, nullptr, &r, kBackPadLevel, 1, true);
  EXPECT_TRUE(Painted());
}

}  // namespace
}  // namespace tolva::test
