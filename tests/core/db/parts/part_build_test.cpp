/*
 * Checks how parts are built from shapes: the areas computed, the pins and figures made for a
 * placement, the record lists collected for output and the rubber lines shown while moving. A
 * shape's pages share one key value, so tests extend a shape by allocating pages under that key,
 * writing records and raising cnt. Placement flags combine mirror bits with an angle in
 * thousandths of a degree. Coordinates run at 100000 units to the millimetre. Lists returned by
 * the collecting and rubber functions belong to the test, which frees them.
 */
#include "core/db/parts/part_build.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/figures/figure_line.h"
#include "core/db/parts/chi_collect.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_rubber.h"
#include "core/db/parts/parts_internal.h"
#include "core/select/select_obj.h"
#include "core/db/store/page_lists.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"

namespace {

using parts_test::PartsDesign;

TEST_F(PartsDesign, PadsWithoutApertureCountAsA1mmSquare) {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  int32_t key = shape->key[3].value;
  MinMaxRect r;
  PDP_ReCalcShpDataMinMax(&r, ctx, key);
  // An empty rectangle is one whose minimum lies above its maximum, so callers must test for that
  // before using it.
  EXPECT_GT(r.minx, r.maxx);  // nothing: stays empty
  // The pad area never comes back empty: without any element it is the 1 mm square about the
  // origin, 50000 to each side.
  PDP_ReCalcShpDataViaMinMax(&r, ctx, key, 1);
  EXPECT_EQ(r.minx, -50000);
  EXPECT_EQ(r.maxy, 50000);
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, 1);
  // Records are added by filling the slot at cnt and raising cnt; the area functions go by that
  // count.
  QNFigRec& v = PdpRecords<QNFigRec>(vias)[vias->cnt++];
  v = QNFigRec{};
  v.kind = kFigKindVia;
  v.tableNo = 1;
  v.p.pos = {1000, 2000};
  PDP_ReCalcShpDataMinMax(&r, ctx, key);
  // The pad's table number finds no aperture, so the same square is laid around its position: x
  // from -49000, y up to 52000.
  EXPECT_EQ(r.minx, 1000 - 50000);
  EXPECT_EQ(r.maxy, 2000 + 50000);
}

TEST_F(PartsDesign, PadAreaTakesTheLevelAndPinElementsOnly) {
  DataPH* shape = MakeShape("PA", {});  // one line on level 1 from (-10000,-20000) to (30000,40000)
  int32_t key = shape->key[3].value;
  DataPH* far = PDP_AllocNewDataArea_ShpLin(7, key, 2);
  QNFigRec* l = PdpRecords<QNFigRec>(far);
  l[0] = QNFigRec{};
  l[0].kind = kFigKindLine;
  l[0].u.ends = {0, 0, 90000, 0};
  l[0].pinNo = 3;  // belongs to a pin: counts on any level
  l[1] = l[0];
  l[1].u.ends = {0, 0, 0, 99000};
  l[1].pinNo = -1;
  // Set by hand after both records are written; until then neither counts as part of the page.
  far->cnt = 2;
  MinMaxRect r;
  // For level 1 the box takes x 90000 from the pin's line on level 7 but y 40000 from the level 1
  // line. The line up to 99000 is on level 7 and belongs to no pin, so it is left out.
  PDP_ReCalcShpDataViaMinMax(&r, ctx, key, 1);
  EXPECT_EQ(r.maxx, 90000);
  EXPECT_EQ(r.maxy, 40000);
  ENV_SetViaSymAreaFix(ctx, 1);
  // With the fixed level switched on, the pad area uses level 7, where the line without a pin
  // counts too and y reaches 99000.
  ENV_SetViaSymAreaLevel(ctx, 7);
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, part, shape, "P", "U1", 0, 0, 0, kPdpSideFront);
  EXPECT_EQ(PdpRecords<SymbolRec>(part)->padArea[4], 90000);  // (max x, max y) of level 7
  EXPECT_EQ(PdpRecords<SymbolRec>(part)->padArea[5], 99000);
  EXPECT_EQ(PdpRecords<SymbolRec>(part)->body[5], 99000);
}

TEST_F(PartsDesign, EightPadsTakeEightConsecutiveElementNumbers) {
  std::vector<parts_test::PadPlan> pads;
  for (int16_t i = 1; i <= 8; ++i) pads.push_back({i, "P", i * 100, 0});
  DataPH* shape = MakeShape("DIP8", pads);
  DataPH* part = PDP_AllocNewDataArea_Sym();
  // The counter is raised before it is used: set to 40, it gives 41 to the first pin and 48 to the
  // last.
  TZMC_TestSetElementCounter(40);
  DataPH* pins = PDP_MakeQnSymbolViaData(ctx, part, shape, 1000, 0, MakePlaceFlags(kPlaceMirrorX, 0));
  ASSERT_NE(pins, nullptr);
  ASSERT_EQ(pins->cnt, 8);
  for (int i = 0; i < 8; ++i) {
    const SymPinRec& p = PdpRecords<SymPinRec>(pins)[i];
    EXPECT_EQ(p.elementNo, 41 + i);
    // Mirroring in x negates the pad's offset before the position is added: the first pad at 100
    // lands at 900, the eighth at 200.
    EXPECT_EQ(p.p.pos.x, 1000 - (i + 1) * 100);
    EXPECT_TRUE(p.status & kPdpMirrorX);
  }
  // A shape without pads gives no pin page at all, so callers have to expect null.
  EXPECT_EQ(PDP_MakeQnSymbolViaData(ctx, part, PDP_AllocNewDataArea_Shp(), 0, 0, 0), nullptr);
}

TEST_F(PartsDesign, RepaintRectIsThePlacedBodyBox) {
  DataPH* shape = MakeShape("RP", {});  // body {-10000, -20000, 30000, 40000}
  LtrbRect r;
  // A quarter turn maps (x, y) to (-y, x). The body's y range -20000 to 40000 becomes x from
  // -40000 to 20000, and its x range becomes y from -10000 to 30000; then (100, 200) is added. Top
  // is the larger y.
  PDP_GetQnSymbolRepaintRect(&r, shape, 100, 200, MakePlaceFlags(0, 90000));
  EXPECT_EQ(r.left, 100 - 40000);
  EXPECT_EQ(r.right, 100 + 20000);
  EXPECT_EQ(r.top, 200 + 30000);
  EXPECT_EQ(r.bottom, 200 - 10000);
}

TEST_F(PartsDesign, ExpansionMirrorsOnceButNotTwice) {
  DataPH* shape = MakeShape("EX", {{1, "1", 100, 0}});
  int32_t key = shape->key[3].value;
  DataPH* arcs = PDP_AllocNewDataArea_ShpLin(2, key, 1);
  QNFigRec& a = PdpRecords<QNFigRec>(arcs)[arcs->cnt++];
  a = QNFigRec{};
  a.kind = kFigKindArcCcw;
  a.length = 1000;
  a.u.ends = {1000, 0, 0, 1000};
  DataPH* texts = PDP_AllocNewDataArea_ShpTxt(2, key, 1);
  TextRec& t = PdpRecords<TextRec>(texts)[texts->cnt++];
  t = TextRec{};
  t.kind = kTextKind;
  // The text starts at 30 degrees, so a mirrored angle differs from the plain one.
  t.flags = MakePlaceFlags(0, 30000);
  // One mirror reverses an arc's sense and turns the text's 30 degrees into 330. Two mirrors
  // amount to a half turn, so the arc stays counterclockwise and the text ends at 210.
  struct Case {
    PlaceFlags f;
    int16_t arcKind;
    PlaceFlags text;
  } cases[] = {{3, kFigKindArcCcw, MakePlaceFlags(3, 210000)},  // 180 - (360 - 30), brought into range
               {1, kFigKindArcCw, MakePlaceFlags(1, 330000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    PDP_MakeQnSymbolDataInFig(ctx, shape, 0, 0, c.f);
    // Without a level table the level stays 2; the newest records of level 2.
    DataPH* lines = dam_NextPage(nullptr, kKindFigLines, 1, 2);
    DataPH* txts = dam_NextPage(nullptr, kKindTexts, 1, 2);
    ASSERT_TRUE(lines && txts);
    // Each expansion adds to the design's figures, so only the last record belongs to the current
    // case.
    const QNFigRec& arc = PdpRecords<QNFigRec>(lines)[lines->cnt - 1];
    EXPECT_EQ(arc.kind, c.arcKind);
    EXPECT_EQ(arc.status, 0u);
    EXPECT_EQ(PdpRecords<TextRec>(txts)[txts->cnt - 1].flags, c.text);
  }
}

TEST_F(PartsDesign, CollectionsListTheShapesLiveRecords) {
  chi_test::ChiImage img;
  chi_test::Pad pad;
  img.pads = {pad, pad};
  img.lines = {chi_test::Side(0, 0, 1, 1), chi_test::Side(0, 0, 2, 2)};
  img.texts = {chi_test::Text{}};
  img.height = 777;
  std::string bytes = img.Build();
  ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
  ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, "COL", 1, nullptr, "c"), 1);
  // The selection refers to the shape by the number of its index page, not of its shape page.
  SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(DDM_GetSymShapePageNo_name(ctx, "COL")), 0, 0, 0,
                                         0, 0, 0, 0, 0, 0);
  ChiOutCollect c{};
  // The four calls that follow fill their own parts of the same c, so it must start zeroed.
  ASSERT_EQ(PdpCHIOutHeight(nullptr, sel, ctx, &c), 1);
  ASSERT_EQ(DDM_PdpCHIOutVia(nullptr, sel, ctx, &c), 1);
  DDM_PdpCHIOutLin(nullptr, sel, ctx, &c);
  DDM_PdpCHIOutTxt(nullptr, sel, ctx, &c);
  DDM_PdpCHIOutPln(nullptr, sel, ctx, &c);
  EXPECT_EQ(c.kind, 2);
  EXPECT_EQ(c.height, 777);
  ASSERT_NE(c.vias, nullptr);
  EXPECT_EQ(c.vias->count, 2);
  EXPECT_EQ(c.lines->count, 2);
  EXPECT_EQ(c.texts->count, 1);
  // A section without records leaves its pointer null instead of giving an empty list.
  EXPECT_EQ(c.planes, nullptr);
  // The entries point to records, which the caller casts to the type of the section.
  EXPECT_EQ(static_cast<QNFigRec*>(c.vias->entries[1].record)->kind, kFigKindVia);
  // Each list is a separate allocation and is freed on its own.
  for (void* p : {static_cast<void*>(c.vias), static_cast<void*>(c.lines), static_cast<void*>(c.texts)}) MemFree(nullptr, p, "t");
  ChiOutCollect all{};
  ASSERT_EQ(cFM_SymHeight_CHIOutCollect(nullptr, PDP_SameShapeUseCheck("COL", nullptr)->key[3].value, ctx, &all), 1);
  EXPECT_EQ(all.vias->count, 2);
  // This call collects by the shape's key and leaves the height at 0, although the file gave 777.
  EXPECT_EQ(all.height, 0);
  for (void* p : {static_cast<void*>(all.vias), static_cast<void*>(all.lines), static_cast<void*>(all.texts)}) MemFree(nullptr, p, "t");
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(PartsDesign, RubberShowsTheBodyAndEachConnectedLineOnce) {
  DataPH* shape = MakeShape("RB", {{1, "1", 0, 0}});
  DataPH* part = Place(shape, "U1", "IC");
  PdpRubberSource src{0, part, PDP_GetCripSymUsePinData(part)};
  int32_t steps = 0;
  RubberList* list = PDP_MakeSingleSymRubberData(ctx, &src, 0, 0, 0, &steps);
  ASSERT_NE(list, nullptr);
  // The first five steps are the body alone. Steps counts the entries in the list so far, and the
  // next call appends from there.
  EXPECT_EQ(steps, 5);  // no via table: the pads end at once
  QNFigRec line{};
  line.u.ends = {0, 0, 500, 0};
  QNFigRec same = line;
  // The same line with its ends swapped. It must be recognised as a repeat, so the two entries add
  // one move and one line: 5 + 2 = 7.
  same.u.ends = {500, 0, 0, 0};
  PdpConnectLine lines[] = {{&line, 1, 0}, {&same, 1, 1}};
  // The list is handed in and the result replaces it; only the returned pointer is used and freed
  // afterwards.
  list = PDP_MakeConnectLineRubberData(&src, 2, lines, 0, 0, 0, &steps, list);
  EXPECT_EQ(steps, 7);
  // The steps lie directly behind the list's head in the same block, so freeing the list frees
  // them too.
  const RubberStep* s = reinterpret_cast<const RubberStep*>(list + 1);
  EXPECT_EQ(s[5].kind, RUBBER_REL_MOVE);
  EXPECT_EQ(s[6].kind, RUBBER_LINE);
  EXPECT_EQ(s[6].x, 500);
  MemFree(nullptr, list, "t");
}

}  // namespace
