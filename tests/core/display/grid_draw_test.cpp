/*
 * Runs the grid and origin-mark drawing against a recording device context and checks the text of
 * the calls it receives. SetUp gives the current display grid a pitch, one sub-grid step and a
 * visible state; the tests then vary these, the limits or the colour flags, draw, and count calls
 * or square widths. Recorded calls pile up until Clear, so a test that draws again clears first
 * unless the earlier draw left nothing.
 */
#include "core/display/grid_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/display/draw_tools.h"
#include "core/tables/system_table.h"
#include "platform/dc_recording.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// 200 x 100 pixels of 6350 design units: a 254000 pitch is 40 pixels, the
// display area (-635000, 317500)-(635000, -317500).
struct GridDraw : tables2_test::DesignTables {
  plat::RecordingDc dc;
  DisplaySC sc{};
  DrawState ds = NewDrawState();
  GrdDspGrid* dsp = nullptr;
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    ENV_SetGridVisible(env, 1);
    ENV_SetGentenVisible(env, 1);
    GrdObject* obj = SYS_GetGridBlock(ctx);
    ASSERT_NE(obj, nullptr);
    GRD_SetGenten(obj, GRD_GetCurrentGridGroupNo(obj), 0, 0);
    dsp = GRD_GetDspGrid(obj, GRD_GetCurrentDspGridNo(obj));
    ASSERT_NE(dsp, nullptr);
    dsp->pitchX = dsp->pitchY = 254000;
    // Clearing first leaves sub[0] as the sole sub-grid with a step: 63500 / 6350 = 10 pixels, a
    // quarter of the pitch.
    for (auto& s : dsp->sub) s = {0, 0};
    dsp->sub[0] = {63500, 63500};
    dsp->style = 11;  // automatic sub-grid
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = 6350;
    sc.zoom = 1.0;
    sc.x1 = -635000, sc.y1 = 317500, sc.x2 = 635000, sc.y2 = -317500;
    SetDspMainGrdLimit(0);
    SetDspSubGrdLimit(0);
  }
  void TearDown() override {
    // Selecting the tool needs the tables, so it comes before the base TearDown. The limits are
    // set without a context, and a value left behind would carry into the next test.
    ds.dataCode = 0;
    DDM_SelectDrawingTool(ctx, ctx, &sc, &ds, nullptr);
    SetDspMainGrdLimit(0);
    SetDspSubGrdLimit(0);
    DesignTables::TearDown();
  }
  // Calls of a kind whose first two numbers lie in [x0, x1) x [y0, y1).
  int Count(const char* kind, int x0, int y0, int x1, int y1) const {
    // sscanf must match the kind literally and read two numbers, or the call is not counted. The
    // upper bounds are exclusive, so a point on the edge between two cells counts for one of them.
    int n = 0;
    for (const auto& c : dc.Calls()) {
      int x, y;
      std::string fmt = std::string(kind) + " %d %d";
      if (std::sscanf(c.c_str(), fmt.c_str(), &x, &y) == 2 && x >= x0 && x < x1 && y >= y0 && y < y1) ++n;
    }
    return n;
  }
  int Count(const char* kind) const { return Count(kind, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX); }
  // Gives the distinct widths, r - l, in rising order, so a test can compare sizes without knowing
  // how many squares were drawn. Heights are not looked at.
  std::vector<int> SquareSizes() const {
    std::vector<int> sizes;
    for (const auto& c : dc.Calls()) {
      int l, t, r, b;
      if (std::sscanf(c.c_str(), "Rectangle %d %d %d %d", &l, &t, &r, &b) == 4) sizes.push_back(r - l);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
  }
};

TEST_F(GridDraw, AutomaticSubGridFillsEachCell) {
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 0);
  // Steps of 10 pixels put points at 0, 10, 20 and 30 on both axes, 4 x 4 = 16; 40 belongs to the
  // next cell.
  EXPECT_EQ(Count("SetPixel", 0, 0, 40, 40), 16);  // the cell above right of the origin
  EXPECT_GT(Count("MoveTo"), 0);                   // crosses at the main points
}

TEST_F(GridDraw, LimitsAndDegenerateGrids) {
  SetDspMainGrdLimit(3.0);  // 300000 above the 254000 pitch: nothing
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 0);
  EXPECT_TRUE(dc.Calls().empty());
  SetDspMainGrdLimit(0);
  SetDspSubGrdLimit(1.0);  // 100000 above the 63500 step: main points only
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 0);
  EXPECT_EQ(Count("SetPixel", 0, 0, 40, 40), 1);
  EXPECT_EQ(Count("MoveTo"), 0);
  SetDspSubGrdLimit(0);
  struct Case {
    const char* name;
    int32_t pitch, step;
    int pixels;  // in the cell
  } cases[] = {{"pitch 0", 0, 63500, 0}, {"pitch -5", -5, 63500, 0}, {"pitch 1 px", 6350, 63500, 0},
               {"step 0", 254000, 0, 1}, {"step 1 px", 254000, 6350, 1}};
  for (const Case& c : cases) {
    dc.Clear();
    dsp->pitchX = dsp->pitchY = c.pitch;
    dsp->sub[0] = {c.step, c.step};
    GRD_DrawGrid(ctx, ctx, &sc, &ds, 0);
    EXPECT_EQ(Count("SetPixel", 0, 0, 40, 40), c.pixels) << c.name;
  }
  dc.Clear();
  // The last case drew a pixel with this same pitch and step, so an empty recorder here is due to
  // the visible flag.
  ENV_SetGridVisible(env, 0);
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 0);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(GridDraw, PrinterSquareSizes) {
  sc.colourFlag = sc.paletteFlag = 0;
  SetDspSubGrdLimit(1.0);  // main points only
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 1);
  EXPECT_EQ(SquareSizes(), (std::vector<int>{5}));
  SetDspSubGrdLimit(0);
  dc.Clear();
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 1);  // automatic: 10 main, 5 sub
  EXPECT_EQ(SquareSizes(), (std::vector<int>{5, 10}));
  dsp->style = 1;  // not automatic: 10 main, 7 sub
  dc.Clear();
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 1);
  EXPECT_EQ(SquareSizes(), (std::vector<int>{7, 10}));
  dc.Clear();
  GRD_DrawGrid(ctx, ctx, &sc, &ds, 0);  // preview sizes
  EXPECT_EQ(SquareSizes(), (std::vector<int>{1, 2}));
}

TEST_F(GridDraw, EightOriginMarksOnColourContextsOnly) {
  GRD_DrawGenten(ctx, ctx, &sc, &ds);
  std::string letters;
  // The letter is the last but one character of the recorded text.
  for (const auto& c : dc.Calls())
    if (c.rfind("ExtTextOut", 0) == 0) letters += c[c.size() - 2];
  EXPECT_EQ(letters, "ABCDEFGH");
  EXPECT_EQ(Count("LineTo"), 24);
  dc.Clear();
  sc.colourFlag = 0;
  GRD_DrawGenten(ctx, ctx, &sc, &ds);
  EXPECT_EQ(Count("ExtTextOut"), 0);
}

}  // namespace
