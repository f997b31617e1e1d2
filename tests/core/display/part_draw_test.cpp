#include "core/display/part_draw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/parts/part_records.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sym_place.h"
#include "core/tables/system_table.h"
#include "core/tables/work_list.h"
#include "core/display/map_draw.h"
#include "core/display/print_passes.h"
#include "core/tables/plane_line_table.h"
#include "tests/support/test_env.h"
#include "core/display/work_list_draw.h"
#include "core/db/pages/window_map_page.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/sym_pages_internal.h"
#include "tests/core/display/redraw_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

constexpr int32_t kPartKey = 77;
constexpr int16_t kShapeKey = 12;

// One placed part: its record page, a pin figure page with one named pin at
// (0, 0) and a line page keyed to level 1, both listed on the part page.
// Level 2 is the swap level of level 1. The part's body lies at
// (-20, -20)-(20, 20) unless moved.
struct PartDraw : tolva::test::RedrawFixture {
  DrawState ds = NewDrawState();
  DataPH* symPage = nullptr;
  DAMPageNo placeNo = 0;

  void SetUp() override {
    RedrawFixture::SetUp();
    tables2_test::Put<int16_t>(Level(1), 32, 2);
    LineRow(5)->width = 0;  // thin: one LineTo a line
    symPage = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, kPartKey, nullptr);
    ASSERT_NE(symPage, nullptr);
    Body(-20, -20, 20, 20);
    Sym()->shapeKey = kShapeKey;
    std::strcpy(Sym()->assignName, "U1");
    QNFigRec pin{};
    pin.kind = kFigKindVia;
    pin.tableNo = 5;
    std::strcpy(pin.u.via.name, "A");
    pin.pinNo = 1;
    pin.lgNet = 12;
    DataPH* pins = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof pin), 0, 0, 0, kPartKey, nullptr);
    ASSERT_NE(pins, nullptr);
    std::memcpy(DAM_GetPageData(pins), &pin, sizeof pin);
    pins->cnt = 1;
    QNFigRec partLine = Line(-50, 50);
    partLine.pinNo = 1;
    // The shape's line page (key 1 its level, key 4 the shape).
    DataPH* line = dam_AppendPage(98, int32_t(kDataPHBytes + sizeof partLine), 1, 0, 0, kShapeKey, nullptr);
    ASSERT_NE(line, nullptr);
    std::memcpy(DAM_GetPageData(line), &partLine, sizeof partLine);
    line->cnt = 1;
    auto* place = static_cast<SymPlace*>(DAM_CreatePage(dam(), kDamRoot, kPageCodeSymPlace, sizeof(SymPlace) + 8));
    ASSERT_NE(place, nullptr);
    place->partRecordPage = symPage->pageNo;
    place->capacity = 2;
    place->count = 2;
    const DAMPageNo list[2] = {pins->pageNo, line->pageNo};
    std::memcpy(reinterpret_cast<char*>(place) + kSymPlaceListOffset, list, sizeof list);
    placeNo = DAM_GetPageNo(dam(), place);
    DDM_PCBInf_AddSymPage(ctx, place);
    ENV_SetPinNameDisp(env, 1);
    Sym()->head = kPdpPinPad;  // pin names shown
  }
  SymPlace* Place() { return static_cast<SymPlace*>(DAM_GetPage(dam(), placeNo)); }
  SymbolRec* Sym() { return static_cast<SymbolRec*>(DAM_GetPageData(symPage)); }
  void Body(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t c[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    std::memcpy(Sym()->body, c, sizeof c);
  }
  // The part's line, either way round (a mirrored part draws it reversed).
  bool LineDrawn() const {
    const auto& c = dc.Calls();
    return std::find(c.begin(), c.end(), "LineTo 50 0") != c.end() ||
           std::find(c.begin(), c.end(), "LineTo -50 0") != c.end();
  }
  // A 40-unit square plane of the part's shape on the level, drawn with the
  // plane line.
  void AddPlane(int32_t level, int32_t planeLine) {
    std::vector<PzbRec> recs(6);
    recs[0].head = MakePzbHead(kPzbOutlineHead, planeLine, 5, 0);
    const FmtXY pts[5] = {{-20, -20}, {-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    for (int i = 0; i < 5; ++i) {
      recs[1 + i].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      recs[1 + i].pt.x = pts[i].x;
      recs[1 + i].pt.y = pts[i].y;
    }
    DataPH* plane =
        dam_AppendPage(100, int32_t(kDataPHBytes + recs.size() * sizeof(PzbRec)), level, 0, 0, kShapeKey, nullptr);
    ASSERT_NE(plane, nullptr);
    std::memcpy(DAM_GetPageData(plane), recs.data(), recs.size() * sizeof(PzbRec));
    plane->cnt = int32_t(recs.size());
    plane->area[0] = plane->area[1] = -20;
    plane->area[2] = plane->area[3] = 20;
    ASSERT_NE(DDM_SymAddPageNo(ctx, Place(), DAM_GetPageData(plane)), nullptr);
  }
  // The pin names are stroked in a path (with no font loaded, an empty one).
  int PinNamePaths() const { return Count("BeginPath"); }
};

TEST_F(PartDraw, InUsePartsAreNeitherDrawnNorPrinted) {
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_TRUE(LineDrawn());
  dc.Clear();
  Sym()->head |= kPdpInUse;
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  DDM_PrintSymLine(ctx, ctx, &sc, &ds);
  DDM_PrintSymPin(ctx, ctx, &sc, &ds, 0);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(PartDraw, MirroredPartsDrawOnTheSwapLevel) {
  Sym()->placement = 1;
  Hide(2);
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_FALSE(LineDrawn());  // level 1 shown, but the part's line lies on level 2
  tables2_test::Put<uint16_t>(Level(2), 16, 0);
  Hide(1);
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_TRUE(LineDrawn());
  EXPECT_EQ(ds.level, 2);
}

TEST_F(PartDraw, PartsOutsideTheViewKeepOnlyTheirPins) {
  Body(5000, 5000, 6000, 6000);
  WIN_SetViaDispMode(ctx, 3);
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_FALSE(LineDrawn());
  EXPECT_GT(PinNamePaths(), 0);  // the pin routine had the pins
  dc.Clear();
  DDM_PrintSymPin(ctx, ctx, &sc, &ds, 0);
  EXPECT_TRUE(dc.Calls().empty());  // printing culls the pins with the part
  ENV_SetZoom(env, 250.0);  // no culling from here up
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_TRUE(LineDrawn());
}

TEST_F(PartDraw, AssignNamesNeedTheSwitchOrThePartsFlagAndAShownLevel) {
  ENV_SetPinNameDisp(env, 0);  // only the assign name is stroked in a path
  auto named = [&] {
    dc.Clear();
    DDM_DrawSymbol(ctx, ctx, &sc, &ds);
    return Count("BeginPath") > 0;
  };
  ENV_SetAssignDisp(env, 0);
  EXPECT_FALSE(named());
  Place()->flags |= 0x4000000;  // the part's own flag
  EXPECT_TRUE(named());
  Place()->flags &= ~0x4000000u;
  ENV_SetAssignDisp(env, 1);
  EXPECT_TRUE(named());
  Hide(1);  // nothing of the part on a shown level
  EXPECT_FALSE(named());
}

TEST_F(PartDraw, PartLinesTakeTheirPinsNetOnlyWithPinNetColouring) {
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  ASSERT_TRUE(LineDrawn());
  EXPECT_EQ(ds.currentNet, 0);
  env->netColourBits = 1;
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_EQ(ds.currentNet, 12);
}

TEST_F(PartDraw, WorkListRedrawStopsAtTheFirstEmptySlotWhilePrintingGoesOn) {
  // Hatching records of one line each: slot 1 at y = 10, slot 3 at y = 30.
  auto record = [&](int32_t y) {
    std::vector<char> b(30 + sizeof(QNFigRec), 0);
    const int32_t count = 1;
    std::memcpy(b.data() + 26, &count, 4);
    QNFigRec r = Line(-50, 50);
    r.u.ends.y1 = r.u.ends.y2 = y;
    std::memcpy(b.data() + 30, &r, sizeof r);
    return b;
  };
  std::vector<char> one = record(10), two = record(20), three = record(30);
  for (auto* b : {&one, &two, &three}) WRK_SetKind(ctx, WRK_AppendData(ctx, b->data()), kWorkKindPlane);
  WRK_DeleteData(ctx, 2);
  auto drew = [&](int32_t y) {
    return std::find(dc.Calls().begin(), dc.Calls().end(), "LineTo 50 " + std::to_string(y)) != dc.Calls().end();
  };
  EXPECT_EQ(WRK_DrawTmpData(ctx, ctx, &sc, &ds), 1);
  EXPECT_TRUE(drew(10));
  EXPECT_FALSE(drew(30));
  dc.Clear();
  WRK_PrintTmpPlane(ctx, ctx, &sc, &ds);
  EXPECT_TRUE(drew(10));
  EXPECT_TRUE(drew(30));
  WRK_EmptyWorkList(ctx);
}

TEST_F(PartDraw, RedrawGoesPartsSignalsLevelsWorkListGridThenOriginMarks) {
  // Each kind draws a line at its own height: the part at 0, a string at
  // 15, a level page at 5, a work-list plane at 10.
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 7, "N7", "", 4));
  tolva::test::StringBuf s(2);
  s.Add(kSigPointFirst, -50, 15).Add(kSigPointLine, 50, 15);
  s.head()->level = 1;
  s.head()->lineNo = 5;
  DAMPageNo stringPage{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N7", "", &stringPage), 0);
  QNFigRec levelLine = Line(-50, 50);
  levelLine.u.ends.y1 = levelLine.u.ends.y2 = 5;
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{levelLine}, 1);
  std::vector<char> work(30 + sizeof(QNFigRec), 0);
  const int32_t one = 1;
  std::memcpy(work.data() + 26, &one, 4);
  QNFigRec workLine = Line(-50, 50);
  workLine.u.ends.y1 = workLine.u.ends.y2 = 10;
  std::memcpy(work.data() + 30, &workLine, sizeof workLine);
  WRK_SetKind(ctx, WRK_AppendData(ctx, work.data()), kWorkKindPlane);
  // A 20-unit grid and the origin marks.
  ENV_SetGridVisible(env, 1);
  ENV_SetGentenVisible(env, 1);
  GrdObject* grid = SYS_GetGridBlock(ctx);
  ASSERT_NE(grid, nullptr);
  GRD_SetGenten(grid, GRD_GetCurrentGridGroupNo(grid), 0, 0);
  GrdDspGrid* dsp = GRD_GetDspGrid(grid, GRD_GetCurrentDspGridNo(grid));
  ASSERT_NE(dsp, nullptr);
  dsp->pitchX = dsp->pitchY = 20;
  for (auto& sub : dsp->sub) sub = {0, 0};
  dsp->style = 0;
  SetDspMainGrdLimit(0);

  ASSERT_EQ(DDM_Draw(ctx, ctx, &sc), 1);
  WRK_EmptyWorkList(ctx);
  const auto& calls = dc.Calls();
  auto first = [&](auto match) {
    const auto at = std::find_if(calls.begin(), calls.end(), match);
    EXPECT_NE(at, calls.end());
    return at - calls.begin();
  };
  auto lineAt = [&](int y) {
    return first([y](const std::string& c) {
      return c == "LineTo 50 " + std::to_string(y) || c == "LineTo -50 " + std::to_string(y);
    });
  };
  const auto part = lineAt(0), string = lineAt(15), level = lineAt(5), workList = lineAt(10);
  const auto gridPoint = first([](const std::string& c) { return c.rfind("SetPixel", 0) == 0; });
  const auto origin = first([](const std::string& c) { return c.rfind("ExtTextOut", 0) == 0; });
  EXPECT_LT(part, string);
  EXPECT_LT(string, level);
  EXPECT_LT(level, workList);
  EXPECT_LT(workList, gridPoint);
  EXPECT_LT(gridPoint, origin);
}

TEST_F(PartDraw, ModeTwoDrawsHiddenLevelLinesOfHighlightedPartsOnlyAndCullsPinsWithThePart) {
  Hide(1);
  ENV_SetDispLevelIgnoreMode(ctx, 2);
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_FALSE(LineDrawn());
  Sym()->head |= 0x20000000;  // highlighted
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_TRUE(LineDrawn());
  dc.Clear();
  ENV_SetDispLevelIgnoreMode(ctx, 0);
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_FALSE(LineDrawn());  // outside mode 2 the hidden level hides it
  // A part outside the view: mode 2 leaves its pins out with it.
  Body(5000, 5000, 6000, 6000);
  WIN_SetViaDispMode(ctx, 3);
  ENV_SetDispLevelIgnoreMode(ctx, 2);
  dc.Clear();
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_EQ(PinNamePaths(), 0);
  ENV_SetDispLevelIgnoreMode(ctx, 0);
  DDM_DrawSymbol(ctx, ctx, &sc, &ds);
  EXPECT_GT(PinNamePaths(), 0);
}

TEST_F(PartDraw, TheMapDrawsAMirroredPartsPlaneByItsSwapLevel) {
  // A square plane of the part on level 1; the part is mirrored, so the
  // plane lies on level 2.
  AddPlane(1, 5);
  Sym()->placement = 1;
  WIN_SetViaDispMode(ctx, 0);
  WindowMapPage* map = DDM_Create_WindowMap(nullptr, ctx);
  ASSERT_NE(map, nullptr);
  auto mapLevel = [&](int16_t level) {
    char* base = reinterpret_cast<char*>(DDM_Open_WindowMap(ctx)) + offsetof(WindowMapPage, setting);
    std::memset(base, 0, 32);
    const int16_t entry[2] = {level, 5};
    std::memcpy(base, entry, sizeof entry);
    dc.Clear();
    DrawState mapState = NewDrawState();
    mapState.level = -1;
    DDM_MapDrawSymbols(ctx, ctx, &sc, &mapState);
    mapState.dataCode = 0;
    DDM_SelectDrawingTool3(ctx, ctx, &sc, &mapState, nullptr);
    // The plane's outline or fill (the part's line at y = 0 aside).
    return std::count_if(dc.Calls().begin(), dc.Calls().end(), [](const std::string& c) {
      for (const char* k : {"Polygon", "FillPath", "FillRgn", "PaintRgn", "LineTo"})
        if (c.rfind(k, 0) == 0) return c != "LineTo 50 0" && c != "LineTo -50 0";
      return false;
    });
  };
  tables2_test::Put<uint16_t>(Level(2), 16, 0);
  EXPECT_EQ(mapLevel(1), 0);
  EXPECT_GT(mapLevel(2), 0);
}

TEST_F(PartDraw, TwoZeroWidthPartPlanesOnAPrintedPageGiveOneMessage) {
  // Plane line 1 draws with aperture 7, of width 0.
  char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + 72;
  tables2_test::Put<int32_t>(row, 4, 7);
  SetAperture(7, 0, 0);
  AddPlane(1, 1);
  AddPlane(3, 1);
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::AllowAll();
  PrintSetup setup{};
  setup.outlineOn = 1;
  DDM_PrintPage(ctx, ctx, &sc, &ds, setup, 1);
  EXPECT_EQ(WRK_GetKind(ctx, 1), 0);  // no temporary record is left
  auto shown = [] { return tolva::test::MsgBoxScript::Shown().size(); };
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return shown() > 0; }, 2000));
  tolva::test::PumpEventsUntil([] { return false; }, 50);  // a second one would be out by now
  ASSERT_EQ(shown(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "プリント");
  EXPECT_NE(tolva::test::MsgBoxScript::Shown()[0].text.find("塗り込みライン幅がゼロ"), std::string::npos);
  tolva::test::MsgBoxScript::Clear();
}

}  // namespace
