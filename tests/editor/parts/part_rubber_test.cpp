// The rubber band of a whole part: outlines of lines, arcs and pads, the
// placement word, mirrored levels, hidden levels and the level of the pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/parts/part_box_rubber.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/base/font/font.h"
#include "core/db/figures/text_record.h"
#include "core/tables/via_table_internal.h"
#include "core/db/parts/chi_shape_load.h"
#include "editor/parts/part_rubber.h"
#include "platform/replace_file.h"
#include "platform/paths.h"
#include "tests/core/base/font/font_fixture.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int32_t kMm = 100000;
constexpr PlaceFlags kTurn90 = PlaceFlags(90000) << 8;

struct Band {
  RubberList* list;
  explicit Band(RubberList* l) : list(l) {}
  Band(const Band&) = delete;
  ~Band() {
    if (list) MemFree(nullptr, list, "test");
  }
  std::vector<RubberStep> Steps() const {
    const auto* s = reinterpret_cast<const RubberStep*>(list + 1);
    return std::vector<RubberStep>(s, s + list->stepCount);
  }
  std::string Kinds() const {
    std::string out;
    for (const RubberStep& s : Steps()) out += std::to_string(s.kind) + " ";
    return out;
  }
  std::vector<FmtXY> Points() const {
    std::vector<FmtXY> out;
    for (const RubberStep& s : Steps()) out.push_back({s.x, s.y});
    return out;
  }
};

RubberList* Empty() {
  auto* l = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(2), "test"));
  return l;
}

bool Same(const std::vector<FmtXY>& a, const std::vector<FmtXY>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST(PartRubberItems, LinesAndArcsByWidthAndRadius) {
  const FmtXY o{0, 0};
  struct Case {
    const char* what;
    int thin, kind, mode, squareEnd;
    int32_t width;
    FmtXY a, b, c;
    int32_t r;
    const char* kinds;  // null: only the checks below
  } cases[] = {
      {"thin line", 1, 1297, 0, 0, 5000, {0, 0}, {kMm, 0}, o, 0, "401 402 "},
      {"display mode 1: thin whatever the width", 0, 1297, 1, 0, 5000, {0, 0}, {kMm, 0}, o, 0, "401 402 "},
      {"width 1: half width 0", 0, 1297, 0, 0, 1, {0, 0}, {kMm, 0}, o, 0, "401 402 "},
      {"thin arc of 3 mm: one arc step", 1, 1314, 0, 0, 0, {3 * kMm, 0}, {0, 3 * kMm}, o, 3 * kMm, "401 434 402 "},
      {"thin full circle of 6 mm: one arc step", 1, 1314, 0, 0, 0, {6 * kMm, 0}, {6 * kMm, 0}, o, 6 * kMm,
       "401 434 402 "},
      {"square ends, horizontal: a rectangle", 0, 1297, 0, 1, 1000, {0, 0}, {kMm, 0}, o, 0, "401 402 402 402 402 "},
      {"square ends, slanting: a hexagon", 0, 1297, 0, 1, 1000, {0, 0}, {kMm, kMm}, o, 0,
       "401 402 402 402 402 402 402 "},
      {"round ends: a stadium", 0, 1297, 0, 0, 1000, {0, 0}, {kMm, 0}, o, 0, "401 434 402 402 434 402 402 "},
      {"a wide arc: caps, outer and inner arc", 0, 1314, 0, 0, 1000, {3 * kMm, 0}, {0, 3 * kMm}, o, 3 * kMm,
       "401 434 402 434 402 434 402 401 434 402 "},
      {"not a line or arc", 1, 1296, 0, 0, 0, {0, 0}, {kMm, 0}, o, 0, ""},
  };
  for (const Case& c : cases) {
    Band b(RubberAddItem(0, c.thin, c.kind, c.mode, c.squareEnd, c.width, c.a, c.b, c.c, c.r, Empty()));
    ASSERT_NE(b.list, nullptr) << c.what;
    EXPECT_EQ(b.Kinds(), c.kinds) << c.what;
  }
  Band rect(RubberAddItem(0, 0, 1297, 0, 1, 1000, {0, 0}, {kMm, 0}, o, 0, Empty()));
  const std::vector<FmtXY> p = rect.Points();
  EXPECT_TRUE(Same(p, {p[0], p[1], p[2], p[3], p[0]}));
  for (const FmtXY& q : p) {
    EXPECT_TRUE(q.x == -500 || q.x == kMm + 500) << q.x;
    EXPECT_TRUE(q.y == -500 || q.y == 500) << q.y;
  }
  // A thin arc of 6 mm: chords from the first end to the second, no arc step.
  Band chords(RubberAddItem(0, 1, 1314, 0, 0, 0, {6 * kMm, 0}, {0, 6 * kMm}, o, 6 * kMm, Empty()));
  const std::vector<RubberStep> s = chords.Steps();
  ASSERT_GT(s.size(), 3u);
  EXPECT_EQ(s.front().kind, RUBBER_REL_MOVE);
  EXPECT_EQ(s.front().x, 6 * kMm);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i].kind, RUBBER_REL_LINE);
  EXPECT_EQ(s.back().x, 0);
  EXPECT_EQ(s.back().y, 6 * kMm);
  // On a mirrored view the same arc is drawn from its other end.
  Band mirrored(RubberAddItem(1, 1, 1314, 0, 0, 0, {3 * kMm, 0}, {0, 3 * kMm}, o, 3 * kMm, Empty()));
  EXPECT_TRUE(Same(mirrored.Points(), {{0, 3 * kMm}, {0, 0}, {3 * kMm, 0}}));
}

TEST(PartRubberItems, PadsByShapeCode) {
  struct Case {
    uint16_t shape;
    int mode;
    int32_t hx, hy;
    const char* kinds;
  } cases[] = {
      {1, 0, 500, 500, "401 402 402 402 402 "},         {0, 0, 500, 500, "401 434 402 "},
      {2, 0, 800, 300, "401 434 402 402 434 402 402 "},  // an oblong: a round-ended line
      {5, 0, 500, 500, "401 402 402 402 402 "},         {5, 1, 500, 500, ""},
      {4, 1, 500, 500, ""},                             {8, 0, 500, 500, ""},
  };
  for (const Case& c : cases) {
    Band b(RubberAddPad(0, c.mode, 0, c.shape, {kMm, 0}, c.hx, c.hy, Empty()));
    EXPECT_EQ(b.Kinds(), c.kinds) << c.shape << " mode " << c.mode;
  }
  Band rect(RubberAddPad(0, 0, 0, 1, {0, kMm}, 500, 300, Empty()));
  EXPECT_TRUE(Same(rect.Points(), {{-500, kMm + 300}, {-500, kMm - 300}, {500, kMm - 300}, {500, kMm + 300},
                                   {-500, kMm + 300}}));
}

TEST(PartRubberItems, TheBoxTurnsWithThePlacement) {
  Band b(PdpMakeBoxRubber(-kMm, -2 * kMm, kMm, 2 * kMm, FmtXY{0, 0}, kTurn90));
  ASSERT_NE(b.list, nullptr);
  EXPECT_EQ(b.Kinds(), "401 402 402 402 402 ");
  EXPECT_TRUE(Same(b.Points(), {{2 * kMm, -kMm}, {2 * kMm, kMm}, {-2 * kMm, kMm}, {-2 * kMm, -kMm}, {2 * kMm, -kMm}}));
}

// Shapes in the design: a square aperture 7 on via row 5 lands on via
// layer 1, which level 1 (layer 1) shows on display slot 0.
struct PartRubber : tolva::test::SelEngineFixture {
  int32_t key = 0;
  void SetUp() override {
    SelEngineFixture::SetUp();
    SetAperture(7, 1000, 1000, 1);
    SetLevel(1, 1, 2);
    TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    ASSERT_NE(shape, nullptr);
    key = dam_Get_key_of_DataPH(shape, 4);
  }
  void Pin(int32_t x, int32_t y, int32_t row = 5) {
    DataPH* p = PDP_AllocNewDataArea_ShpVia(key, 1);
    dam_Set_cnt_of_DataPH(p, 1);
    QNFigRec& r = *static_cast<QNFigRec*>(DAM_GetPageData(p));
    r = QNFigRec{};
    r.kind = kFigKindVia, r.tableNo = row, r.p.pos.x = x, r.p.pos.y = y;
  }
  void LineOn(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DataPH* p = PDP_AllocNewDataArea_ShpLin(level, key, 1);
    dam_Set_cnt_of_DataPH(p, 1);
    QNFigRec& r = *static_cast<QNFigRec*>(DAM_GetPageData(p));
    r = QNFigRec{};
    r.kind = kFigKindLine, r.u.ends = {x1, y1, x2, y2};
  }
  void Pair(int16_t a, int16_t b) {
    tables2_test::Put<int16_t>(Level(a), 32, b);
    tables2_test::Put<int16_t>(Level(b), 32, a);
  }
  Band Make(PlaceFlags flags) { return Band(PDP_MakeShapeRubber(ctx, 0, key, flags, nullptr)); }
};

TEST_F(PartRubber, ATurnedPartKeepsItsPadsAxisParallel) {
  Pin(kMm, 0);
  Band b = Make(kTurn90);
  ASSERT_NE(b.list, nullptr);
  EXPECT_TRUE(Same(b.Points(), {{-500, kMm + 500}, {-500, kMm - 500}, {500, kMm - 500}, {500, kMm + 500},
                                {-500, kMm + 500}}));
  EXPECT_EQ(b.list->colour, RUBBER_COLOUR_WHITE);
}

TEST_F(PartRubber, MirroredPartsTakeLinesFromTheSwappedLevelAndHiddenLevelsGiveNothing) {
  Pair(3, 4);
  LineOn(3, 0, 0, kMm, 0);
  Hide(4);
  TablesUp();
  EXPECT_EQ(Make(0).list->stepCount, 2);
  EXPECT_EQ(Make(1).list->stepCount, 0) << "level 3 shows as level 4, hidden";
  Band mirroredBack = Make(3);  // mirrored twice: not swapped
  EXPECT_EQ(mirroredBack.list->stepCount, 2);
  Hide(3);
  Hide(1);
  Pin(0, 0);
  TablesUp();
  EXPECT_EQ(Make(0).list->stepCount, 0) << "every level hidden";
}

// Mirrored once, texts come from the swapped level too, and so do the pads of
// through vias; a via code of 1024 and above (a via between inner levels)
// keeps the pad on its own level.
TEST_F(PartRubber, MirroredTextsAndThroughPadsSwapWhileViaCodesFrom1024KeepTheirLevel) {
  font_test::WriteFont("A K0AK-5F 00W0-GG\n");  // 'A': two strokes
  ASSERT_EQ(FNT_Initialize(), 1);
  Pair(3, 4);
  Hide(4);
  TablesUp();
  DataPH* texts = PDP_AllocNewDataArea_ShpTxt(3, key, 1);
  ASSERT_NE(texts, nullptr);
  dam_Set_cnt_of_DataPH(texts, 1);
  TextRec& t = *static_cast<TextRec*>(DAM_GetPageData(texts));
  t = TextRec{};
  t.kind = kTextKind, t.height = kMm, t.count = 1, t.codes[0] = 'A';
  EXPECT_GT(Make(0).list->stepCount, 0);
  EXPECT_EQ(Make(1).list->stepCount, 0) << "the text's level 3 shows as level 4, hidden";
  t.status = kFigDeleted;

  // Level 1 (the pads') swaps with hidden level 2; only slot 0 shows a level.
  Pair(1, 2);
  Hide(2);
  TablesUp();
  for (int slot = 1; slot < kViaDispSlots; ++slot) VT_Head(Vias())->slots[slot].level = 0;
  QNViaTblRec row5 = *Via(5);
  QNViaTblRec blank{};
  while (TVT_Get_QNViaTblRec(Vias(), 1024) == nullptr) ASSERT_GT(TVT_AddViaTblRec(ctx, &blank), 0);
  *Via(1024) = row5;
  Pin(0, 0, 5);
  EXPECT_EQ(Make(0).list->stepCount, 5);
  EXPECT_EQ(Make(1).list->stepCount, 0) << "a through via's pad looked up on hidden level 2";
  Pin(kMm, 0, 1024);
  // Mirrored about the y axis, the pin at x = 1 mm is drawn at -1 mm.
  const std::vector<FmtXY> pad1024{{-kMm - 500, 500}, {-kMm - 500, -500}, {-kMm + 500, -500}, {-kMm + 500, 500},
                                   {-kMm - 500, 500}};
  EXPECT_TRUE(Same(Make(1).Points(), pad1024)) << "only the code-1024 pad, on its own level";
}

TEST_F(PartRubber, AllPadsComeFromTheFirstLevelThatGaveOne) {
  // Via row 6 has its pad only on via layer 2 (level 2 on layer 2), shown
  // on slot 1; row 5's pad is on level 1, slot 0.
  SetLevel(2, 2, 2);
  TVT_Get_TvtViaLayerTbl(Vias())[2].layer = 2;
  TVT_Get_TvtViaLayerTbl(Vias())[2].levelCode = 2;
  Via(6)->apt[2] = 7;
  VT_Head(Vias())->slots[1].level = 2;
  Pin(0, 0, 5);
  Pin(kMm, 0, 6);
  Band b = Make(0);
  EXPECT_EQ(b.list->stepCount, 5) << "one pad: the row-6 pin's level is not the first pad's";
}

// With defined vias in use, a pin whose defined via has no land warns once
// per band and is drawn with its own via row; without them nothing is asked.
TEST_F(PartRubber, APinsDefinedViaWithoutLandWarnsOnceAndKeepsItsOwnPad) {
  constexpr int32_t kDefVia1 = 1 << 16;
  Pin(0, 0, 5 | kDefVia1);
  Pin(kMm, 0, 5 | kDefVia1);
  // The newer pin page comes first.
  const std::vector<FmtXY> ownPads{{kMm - 500, 500}, {kMm - 500, -500}, {kMm + 500, -500}, {kMm + 500, 500},
                                   {kMm - 500, 500}, {-500, 500},       {-500, -500},      {500, -500},
                                   {500, 500},       {-500, 500}};
  tolva::test::MsgBoxScript::Clear();
  EXPECT_TRUE(Same(Make(0).Points(), ownPads)) << "no defined vias in use";
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  MakeDefVias(1, 1);  // defined via 1 has no land anywhere
  TablesUp();
  tolva::test::MsgBoxScript::Expect("ランドの設定が無い");
  Band b = Make(0);
  EXPECT_TRUE(Same(b.Points(), ownPads));
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u) << "once for the two pins";
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "部品ピン");
}

// A defined via with a land gives the pad of the row it resolves to.
TEST_F(PartRubber, APinsDefinedViaGivesThePadOfItsRow) {
  SetAperture(8, 3000, 3000, 1);
  MakeHoles(2);
  SetHole(1, 300, 300, 0, 0);
  MakeDefVias(1, 1);
  tables2_test::Put<int32_t>(defVias + 358 + 426 + 10, 0, 1);  // drill: hole 1
  SetDefViaApt(1, 1, 0, 8);
  TablesUp();
  TVT_Get_TvtViaLayerTbl(Vias())[1].defViaLevel = 1;
  Pin(0, 0, 6 | (1 << 16));  // row 6 has no pad shown: the 3 mm pad is the defined via's
  tolva::test::MsgBoxScript::Clear();
  Band b = Make(0);
  EXPECT_TRUE(Same(b.Points(), {{-1500, 1500}, {-1500, -1500}, {1500, -1500}, {1500, 1500}, {-1500, 1500}}));
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
}

TEST_F(PartRubber, AMovedPartsBandComesFromItsShape) {
  Pin(kMm, 0);
  const int32_t no = Part(0, 0, 10, 10);
  PartRec(no).shapeKey = key;
  auto* list = static_cast<ElemPickList*>(MemAlloc(nullptr, sizeof(ElemPickList), "test"));
  list->count = 1;
  list->entries[0].part = PartPage(no);
  int32_t steps = 0;
  Band b(MakeSingleSymRubber(ctx, nullptr, list, 0, 0, kTurn90, &steps));
  EXPECT_EQ(steps, 5);
  ASSERT_NE(b.list, nullptr);
  EXPECT_EQ(b.list->stepCount, 5);
  MemFree(nullptr, list, "test");
}

TEST_F(PartRubber, APartFileIsLoadedForItsBandAndNoLeftOverShapeStandsInForIt) {
  auto write = [](const char* name, int lines) {
    chi_test::ChiImage img;
    for (int i = 0; i < lines; ++i) img.lines.push_back(chi_test::Side(0, i * 1000, 100000, i * 1000));
    EXPECT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name, img.Build()));
  };
  write("ONE.chi", 1);
  write("OLD.chi", 3);
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  // A shape of the loading name left in the design by an earlier run.
  ASSERT_NE(ChiShapeLoadAs(ctx, folder.c_str(), "OLD", kPdpRubberShapeName, 1, nullptr), nullptr);
  Band b(PdpMakeRubber(ctx, 0, folder.c_str(), "ONE", 0));
  ASSERT_NE(b.list, nullptr);
  EXPECT_EQ(b.Kinds(), "401 402 ") << "the file's one line, not the old shape's three";
  EXPECT_EQ(PDP_SameShapeUseCheck(kPdpRubberShapeName, nullptr), nullptr) << "not kept";
  tolva::test::MsgBoxScript::AllowAll();
  Band none(PdpMakeRubber(ctx, 0, folder.c_str(), "MISSING", 0));
  ASSERT_NE(none.list, nullptr);
  EXPECT_EQ(none.list->stepCount, 0);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u) << "the loader's message";
}

}  // namespace
