/*
 * Checks which pen, brush and colour the tool selection puts into a device context, with a
 * recording context standing in for a real one. The drawing tests set fields of one draw state and
 * one display context, select by element code, then read the recorder or the handles kept in the
 * state. That state carries over between selections, so a test that alters an input within a pass
 * sets changed to 1 before selecting again. A code of 0 ends the pass and releases the tools. Two
 * smaller tests cover palette colours and level visibility.
 */
#include "core/display/draw_tools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/pages/environ_table.h"
#include "core/display/draw_state.h"
#include "core/tables/display_mode.h"
#include "platform/dc_recording.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

struct DrawTools : tables2_test::DesignTables {
  plat::RecordingDc dc;
  DisplaySC sc{};
  DrawState ds = NewDrawState();
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(8);
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1.0;
    LineRow(5)->width = 10;
    ds.level = 3;
    ds.tableRow = 5;
  }
  void TearDown() override {
    ds.dataCode = 0;
    DDM_SelectDrawingTool(ctx, ctx, &sc, &ds, nullptr);  // release what the test made
    DesignTables::TearDown();
  }
  // Steps over the table header and 16 more bytes, then k rows of 72 bytes, so row 5 starts 360
  // bytes after row 0. Nothing checks k; it must name an existing row.
  ZLinTbl* LineRow(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                      size_t(k) * 72);
  }
  int Select(uint32_t code) {
    ds.dataCode = code;
    return DDM_SelectDrawingTool(ctx, ctx, &sc, &ds, nullptr);
  }
  // Counts putting an old pen back as well as selecting a new one, so replacing a pen adds two.
  int PenSelections() const {
    return static_cast<int>(std::count(dc.Calls().begin(), dc.Calls().end(), "SelectObject pen"));
  }
  const plat::PenState& Pen() const { return dc.State().pen; }
};

TEST_F(DrawTools, LikeElementsSelectOnePen) {
  EXPECT_EQ(Select(0x24010), 1);
  EXPECT_EQ(ds.changed, 0);
  EXPECT_EQ(Select(0x24010), 1);  // nothing changed: no new pen
  EXPECT_EQ(PenSelections(), 1);
  EXPECT_EQ(Pen().color, 0x1000004u);  // the level's colour
  ds.changed = 1;
  Select(0x24010);
  EXPECT_EQ(PenSelections(), 3);  // the old one put back, a new one selected
}

TEST_F(DrawTools, ANewPassReadsTheLineTableAgain) {
  Select(0x24010);
  EXPECT_EQ(Pen().color, 0x1000004u);  // the level's colour
  Select(0);  // the pass ends
  LineRow(5)->colour = 9;
  // Reset only after Select(0): the state holds the created handles, and overwriting it earlier
  // would lose them before release.
  ds = NewDrawState();
  ds.level = 3;
  ds.tableRow = 5;
  Select(0x24010);
  EXPECT_EQ(Pen().color, 0x1000009u);
}

TEST_F(DrawTools, InUseStringIsLightGreyDashedInUseLineIsDimmed) {
  ds.inUse = 1;
  Select(0xA5030);
  EXPECT_EQ(Pen().color, kToolLightGrey);
  EXPECT_EQ(Pen().style & plat::PS_STYLE_MASK, plat::PS_DASH);
  ds.changed = 1;
  Select(0x24010);
  // The last argument is a percentage; 50 halves each colour channel, as the palette test below
  // works out.
  EXPECT_EQ(Pen().color, DDM_GetRealRGBRatio(ctx, 0x1000004, 30));
  EXPECT_EQ(Pen().style & plat::PS_STYLE_MASK, plat::PS_SOLID);
}

TEST_F(DrawTools, OtherLevelsDimToHalfUnlessOfDataType14) {
  ds.dimOtherLevels = 1;
  ds.activeLevel = 1;
  Select(0x24010);
  EXPECT_EQ(Pen().color, DDM_GetRealRGBRatio(ctx, 0x1000004, 50));
  // The dimming flag and active level stay as they were, so the full colour can only come from the
  // new data type.
  SetLevel(3, 0, 14);
  ds.changed = 1;
  Select(0x24010);
  EXPECT_EQ(Pen().color, 0x1000004u);
}

TEST_F(DrawTools, HighlightedInUseViaIsPaletteTwoAndErasedIsPaletteZero) {
  ds.inUse = 1;
  ds.highlight = 1;
  ds.displayMode = 2;
  Select(0x14000);
  EXPECT_EQ(Pen().color, kToolHighlight);
  // Erasing wins although inUse and highlight are still set, and it paints over with a plain copy,
  // not an xor.
  ds.secondXor = 1;
  ds.changed = 1;
  Select(0x14000);
  EXPECT_EQ(Pen().color, kToolErase);
  EXPECT_EQ(dc.State().rop, plat::R2_COPYPEN);
}

TEST_F(DrawTools, HoleWithoutColourIsGreyOnScreenAndPaper) {
  ds.tableRow = 999;  // no such via row: colour 0
  ds.displayMode = 3;
  Select(0x54050);
  EXPECT_EQ(dc.State().brush.color, kToolHoleGrey);
  sc.colourFlag = sc.paletteFlag = 0;
  ds.changed = 1;
  Select(0x54050);
  EXPECT_EQ(dc.State().brush.color, kToolHoleGrey);
}

TEST_F(DrawTools, MonochromeDashesOnlyOnMarkedLevels) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  tables2_test::Put<uint16_t>(Level(3), 16, 0x4000);
  // Reads the raw write back through the table's own accessor, so a wrong offset stops here and
  // not as a puzzling pen style.
  ASSERT_EQ(TLV_Get_DispSts(lt, 3) & 0x4000, 0x4000);
  struct Case {
    int colour, palette;
    unsigned style;
  } cases[] = {{0, 0, plat::PS_DASH}, {0, 1, plat::PS_SOLID}, {1, 1, plat::PS_SOLID}};
  for (const Case& c : cases) {
    sc.colourFlag = c.colour;
    sc.paletteFlag = c.palette;
    ds.changed = 1;
    Select(0x24010);
    EXPECT_EQ(Pen().style & plat::PS_STYLE_MASK, c.style) << c.colour << c.palette;
  }
}

TEST_F(DrawTools, PlaneFillBrushByModeAndAngle) {
  WIN_SetPlaneDispMode(ctx, 3);  // hatched
  // Angles are in tenths of a degree: 0 and 900 match a hatch along an axis, while 450 gets a
  // solid brush.
  struct Case {
    int angle;
    unsigned style;
    unsigned hatch;
  } cases[] = {{0, plat::BS_HATCHED, plat::HS_HORIZONTAL}, {900, plat::BS_HATCHED, plat::HS_VERTICAL},
               {450, plat::BS_SOLID, 0}};
  for (const Case& c : cases) {
    ds.planeAngle = c.angle;
    ds.changed = 1;
    EXPECT_EQ(Select(0x44030), 1);
    plat::BrushState b;
    ASSERT_TRUE(plat::GetBrushState(ds.extraObject, &b)) << c.angle;
    EXPECT_EQ(b.style, c.style) << c.angle;
    EXPECT_EQ(b.hatch, c.hatch) << c.angle;
  }
  // Unlike a repeated line, which still returns 1, a repeated plane returns 0.
  EXPECT_EQ(Select(0x44030), 0);  // unchanged plane: nothing to do
  WIN_SetPlaneDispMode(ctx, 2);   // pattern on the screen
  ds.planeAngle = 900;
  ds.changed = 1;
  Select(0x44030);
  plat::BrushState b;
  ASSERT_TRUE(plat::GetBrushState(ds.extraObject, &b));
  ASSERT_EQ(b.style, plat::BS_PATTERN);
  // Pixels are indexed as row * 8 + column. The upright line runs down column 4, so index 4 has
  // the level's colour and index 36 stays 0.
  EXPECT_EQ(b.pattern[0 * 8 + 4], DDM_GetRealRGB(ctx, 0x1000004));
  EXPECT_EQ(b.pattern[4 * 8 + 4], 0u);  // the line leaves out its end pixel
  ds.highlight = 1;
  ds.changed = 1;
  Select(0x44030);
  EXPECT_EQ(ds.extraObject, 0u);  // a highlighted plane is not filled
}

TEST_F(DrawTools, SetRealRgbChangesPaletteEntryAndTableRow) {
  // One call sets palette entry 7, addressed as 0x1000000 + 7, and row 9 of the system table.
  EXPECT_EQ(DDM_SetRealRGB(ctx, 0x1000007, 0x123456, 9), 1);
  EXPECT_EQ(DDM_GetRealRGB(ctx, 0x1000007), 0x123456u);
  EXPECT_EQ(DDM_Open_SystemTable(ctx)->palette[9].colour, 0x123456u);
  EXPECT_EQ(DDM_GetRealRGBRatio(ctx, 0x1000007, 50), 0x091A2Bu);
  // Without the 0x1000000 mark a value is already a colour and comes back unchanged.
  EXPECT_EQ(DDM_GetRealRGB(ctx, 0x00ABCDEF), 0x00ABCDEFu);
  // An index of 5000 is refused with 0, whether it names the palette entry or the table row.
  EXPECT_EQ(DDM_SetRealRGB(ctx, 0x1000000 + 5000, 0, 9), 0);
  EXPECT_EQ(DDM_SetRealRGB(ctx, 0x1000007, 0, 5000), 0);
}

TEST_F(DrawTools, ReleaseAtTheEndPutsTheContextsToolsBack) {
  // A stock pen selected beforehand gives the release something recognisable to restore.
  dc.SelectStockObject(plat::WHITE_PEN);
  Select(0x24010);
  EXPECT_NE(ds.createdPen, 0u);
  Select(0);
  EXPECT_EQ(dc.State().pen_stock, plat::WHITE_PEN);
  EXPECT_EQ(ds.createdPen, 0u);
}

TEST_F(DrawTools, LevelDisplayTest) {
  EXPECT_EQ(DDM_IsLevelDisp(ctx, 3), 1);
  Hide(3);
  EXPECT_EQ(DDM_IsLevelDisp(ctx, 3), 0);
}

}  // namespace
