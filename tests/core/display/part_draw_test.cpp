#include "core/display/part_draw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/parts/part_records.h"
#include "core/nets/sym_place.h"
#include "core/tables/work_list.h"
#include "core/display/work_list_draw.h"
#include "tests/core/display/redraw_fixture.h"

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

}  // namespace
