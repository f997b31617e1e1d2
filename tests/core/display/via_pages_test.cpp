#include "core/display/via_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/page_store.h"
#include "core/nets/sig_via.h"
#include "core/display/draw_tools.h"
#include "core/db/parts/part_records.h"
#include "core/tables/via_table.h"
#include "platform/dc_recording.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/display/page_buffer.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Levels 1 (layer 1) and 2 (layer 2, the swap level of 1); via display slot
// 0 shows level 1; via-layer rows 1 and 2 are the two layers, row 1 with
// holes; aperture 7 is a 300 round pad, 9 a 0 x 0 one; via row 5 has pad 7
// on row 1 and pad 7 on row 2 but no drill.
struct ViaPages : tables2_test::DesignTables {
  plat::RecordingDc dc;
  DisplaySC sc{};
  DrawState ds = NewDrawState();
  const DspRect clip{-100000, 100000, 100000, -100000};
  std::vector<uint8_t> page;

  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    SetAperture(7, 300, 0);
    SetAperture(9, 0, 0);
    MakeLevels(4);
    SetLevel(1, 1, 2);
    SetLevel(2, 2, 2);
    tables2_test::Put<int16_t>(Level(1), 32, 2);  // swap level
    TablesUp();
    tolva::test::NewEnvTable(ctx);
    void* vt = Vias();
    auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(vt) + kDataPHBytes);
    for (auto& s : head->slots) s = {0, 0};
    head->slots[0] = {1, 3};
    ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vt);
    for (int i = 0; i < kViaLayerRows; ++i) rows[i] = ViaLayerRec{};
    rows[1] = ViaLayerRec{1, 2, 1, 1, 0, {}, 3, 1, 1};
    rows[2] = ViaLayerRec{2, 2, 2, 2, 0, {}, 3, 1, 0};
    Via(5)->apt[1] = 7;
    Via(5)->apt[2] = 7;
    Via(5)->drlNo = 0;
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1.0;
    ds.displayMode = 3;
  }
  void TearDown() override {
    ds.dataCode = 0;
    DDM_SelectDrawingTool(ctx, ctx, &sc, &ds, nullptr);
    DesignTables::TearDown();
  }
  // A figure record page of one record.
  const DataPH* OneRecord(int16_t kind, int32_t tableNo, int32_t x, int32_t y, uint32_t status = 0) {
    QNFigRec r{};
    r.status = status;
    r.kind = kind;
    r.tableNo = tableNo;
    r.p.pos.x = x;
    r.p.pos.y = y;
    return tolva::test::FillPage(page, std::vector<QNFigRec>{r});
  }
  int Count(const char* kind) const {
    return static_cast<int>(std::count_if(dc.Calls().begin(), dc.Calls().end(),
                                          [&](const std::string& c) { return c.rfind(kind, 0) == 0; }));
  }
};

TEST_F(ViaPages, PadsOnTheSlotsAndHolesOnlyWithADrillOrTheEraseFlag) {
  ds.dataCode = 0x14000;
  ds.displayMode = 2;
  DDM_DrawFigViaPage2(ctx, ctx, &sc, &ds, clip, OneRecord(kFigKindVia, 5, 1000, 2000), 0);
  EXPECT_EQ(Count("Ellipse"), 1);  // the pad on slot 0
  dc.Clear();
  DDM_DrawFigViaPage2(ctx, ctx, &sc, &ds, clip, OneRecord(kFigKindVia, 5, 1000, 2000), 1);
  EXPECT_EQ(Count("Ellipse"), 0);  // no drill: no hole
  ds.secondXor = 1;
  DDM_DrawFigViaPage2(ctx, ctx, &sc, &ds, clip, OneRecord(kFigKindVia, 5, 1000, 2000), 1);
  EXPECT_EQ(Count("Ellipse"), 1);  // erased with its pad size
  ds.secondXor = 0;
  dc.Clear();
  Via(5)->apt[1] = 0;  // no aperture on the slot's layer
  ds.viaSizes.reset();  // a new pass: sizes are kept for one pass only
  DDM_DrawFigViaPage2(ctx, ctx, &sc, &ds, clip, OneRecord(kFigKindVia, 5, 1000, 2000), 0);
  EXPECT_EQ(Count("Ellipse"), 0);
}

TEST_F(ViaPages, FlippedPartsThroughPinsUseTheSwapLevel) {
  Via(5)->apt[1] = 0;  // pad only on layer 2, the swap level's
  SymbolRec part{};
  ds.dataCode = 0x740A0;
  ds.displayMode = 2;
  DDM_DrawPinPage2(ctx, ctx, &sc, &ds, clip, OneRecord(kFigKindVia, 5, 0, 0), nullptr, &part, 0, 0);
  EXPECT_EQ(Count("Ellipse"), 0);
  DDM_DrawPinPage2(ctx, ctx, &sc, &ds, clip, OneRecord(kFigKindVia, 5, 0, 0), nullptr, &part, 1, 0);
  EXPECT_EQ(Count("Ellipse"), 1);
}

// A signal via page as made: every slot holds a via's length and kind, the
// slots past the count are empty (zeros at via row 0).
TEST_F(ViaPages, EmptySlotsOfASignalViaPageDrawNothing) {
  *Via(0) = *Via(5);  // an empty slot drawn as a via would show a pad at (0, 0)
  std::vector<SigVia> slots(4, SigVia{kSigViaBytes, kSigKindVia, 0, 0, 0, 0, 0, 0, 0, 0});
  slots[0].viaNo = 5;
  slots[0].x = 1000;
  slots[0].y = 2000;
  auto* h = const_cast<DataPH*>(tolva::test::FillPage(page, slots, kSigPageFirstRecord));
  h->max = 4;
  h->cnt = 1;
  ds.dataCode = kPageCodeSigVia;
  ds.displayMode = 2;
  DDM_DrawSigViaPage2(ctx, ctx, &sc, &ds, clip, h, 0);
  EXPECT_EQ(Count("Ellipse"), 1) << "only the via within the page's count";
  std::vector<int32_t> offsets;
  EXPECT_EQ(DDM_SigViaItems(h, &offsets).size(), 1u);
  EXPECT_EQ(offsets, std::vector<int32_t>{kSigPageFirstRecord});
}

TEST_F(ViaPages, FlashPadsOfNoSizeAreSkipped) {
  ds.dataCode = 0x840B0;
  ds.displayMode = 2;
  DDM_DrawFlashPage(ctx, ctx, &sc, &ds, clip, 1, OneRecord(kFigKindFlash, 9, 0, 0));
  EXPECT_EQ(Count("Ellipse"), 0);
  DDM_DrawFlashPage(ctx, ctx, &sc, &ds, clip, 1, OneRecord(kFigKindFlash, 7, 0, 0));
  EXPECT_EQ(Count("Ellipse"), 1);
  DDM_DrawFlashPage(ctx, ctx, &sc, &ds, clip, 1, OneRecord(kFigKindFlash, 7, 900000, 0));  // off the view
  EXPECT_EQ(Count("Ellipse"), 1);
}

}  // namespace

#include "core/db/pages/environ_access.h"

namespace {

TEST_F(ViaPages, PinNamesNeedThePartMarkAndPinNameDisplay) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  ASSERT_NE(env, nullptr);
  const DataPH* pins = OneRecord(kFigKindVia, 5, 0, 0);
  std::strcpy(reinterpret_cast<QNFigRec*>(page.data() + kDataPHBytes)->u.via.name, "12");
  SymbolRec part{};
  ds.dataCode = 0x740A0;
  auto names = [&] {
    dc.Clear();
    DDM_DrawPinPage(ctx, ctx, &sc, &ds, clip, pins, nullptr, &part, 0);
    return std::count_if(dc.Calls().begin(), dc.Calls().end(),
                         [](const std::string& c) { return c.rfind("BeginPath", 0) == 0 || c.rfind("LineTo", 0) == 0; });
  };
  ENV_SetPinNameDisp(env, 1);
  EXPECT_EQ(names(), 0);  // the part is not marked
  part.head = 0x1000000;
  EXPECT_GT(names(), 0);
  ENV_SetPinNameDisp(env, 0);
  EXPECT_EQ(names(), 0);
}

}  // namespace

#include "core/display/work_draw.h"
#include "core/tables/display_mode.h"
#include "core/tables/work_list.h"
#include "tests/support/test_env.h"

namespace {

using WorkPainters = ViaPages;

// A signal-data buffer of the given items.
std::vector<uint8_t> Buffer(const std::vector<WorkItem>& items, int32_t slot = 1) {
  std::vector<uint8_t> b(8 + items.size() * sizeof(WorkItem));
  const int32_t head[2] = {static_cast<int32_t>(items.size()), slot};
  std::memcpy(b.data(), head, sizeof head);
  if (!items.empty()) std::memcpy(b.data() + 8, items.data(), items.size() * sizeof(WorkItem));
  return b;
}

WorkItem Item(uint16_t type, int32_t number, uint32_t flags = 0) {
  WorkItem it{};
  it.type = type;
  it.number = number;
  it.flags = flags;
  it.level = 1;
  const int32_t pts[] = {0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0};
  std::memcpy(it.geometry, pts, sizeof it.geometry);
  return it;
}

TEST_F(WorkPainters, ViasFollowTheViaDisplayModeAndLinesTheirFlags) {
  WIN_SetViaDispMode(ctx, 0);
  auto vias = Buffer({Item(4, 5)});
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, vias.data()), 1);
  EXPECT_EQ(Count("Ellipse"), 0);
  WIN_SetViaDispMode(ctx, 2);
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, vias.data()), 1);
  EXPECT_EQ(Count("Ellipse"), 1);
  auto bad = Buffer({Item(4, 2001)});
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, bad.data()), 0);
  auto late = Buffer({Item(5, 1)}, 3);
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, late.data()), 0);
  dc.Clear();
  auto lines = Buffer({Item(5, 1, 0x40000000), Item(5, 1)});
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, lines.data()), 1);
  EXPECT_EQ(Count("LineTo") + Count("FillPath") + Count("Polygon"), 1);  // the hidden one skipped
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, nullptr), 0);
}

TEST_F(WorkPainters, FigurePlanesAreRefusedInAMirroredViewWithOneMessage) {
  std::vector<uint8_t> b(30 + sizeof(QNFigRec), 0);
  const int32_t count = 1;
  std::memcpy(b.data() + 26, &count, sizeof count);
  QNFigRec arc{};
  arc.kind = kFigKindArcCcw;
  arc.length = 1000;
  arc.u.ends.x1 = 1000;
  arc.u.ends.y2 = 1000;
  std::memcpy(b.data() + 30, &arc, sizeof arc);
  EXPECT_EQ(WRK_DrawWorkLines(ctx, ctx, &sc, &ds, clip, b.data()), 1);
  EXPECT_EQ(Count("Arc "), 1);  // radius up to 500000: one arc
  tolva::test::MsgBoxScript::AllowAll();
  sc.viewMode = 1;
  dc.Clear();
  EXPECT_EQ(WRK_DrawWorkLines(ctx, ctx, &sc, &ds, clip, b.data()), 0);
  EXPECT_EQ(WRK_DrawWorkLines(ctx, ctx, &sc, &ds, clip, b.data()), 0);
  EXPECT_TRUE(dc.Calls().empty());
  tolva::test::PumpEventsUntil([] { return !tolva::test::MsgBoxScript::Shown().empty(); }, 2000);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  sc.viewMode = 0;
  WRK_DrawWorkLines(ctx, ctx, &sc, &ds, clip, b.data());  // back to normal: the next mirror reports again
}

}  // namespace

namespace {

TEST_F(WorkPainters, ThermalModeTwoKeepsToTheDisplaySlotsViaLayers) {
  SetAperture(10, 1000, 1000, 4, 2 << 2);  // a thermal: classification 2
  tables2_test::Put<int32_t>(Aperture(10), 24, 600);
  tables2_test::Put<int32_t>(Level(1), 12, 1);  // via-layer indexes of the levels
  tables2_test::Put<int32_t>(Level(2), 12, 2);
  Via(5)->apt[1] = 10;
  Via(5)->apt[2] = 10;
  WIN_SetViaDispMode(ctx, 2);
  WIN_SetThermalDispMode1(ctx, 1);
  auto vias = Buffer({Item(4, 5)});
  WIN_SetThermalDispMode2(ctx, 0);
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, vias.data()), 1);
  EXPECT_EQ(Count("ArcTo"), 8);  // both via-layer rows: four ring arcs each
  dc.Clear();
  WIN_SetThermalDispMode2(ctx, 1);
  EXPECT_EQ(WRK_DrawWorkItems(ctx, ctx, &sc, &ds, clip, vias.data()), 1);
  EXPECT_EQ(Count("ArcTo"), 4);  // only the row of slot 0's level
}

}  // namespace
