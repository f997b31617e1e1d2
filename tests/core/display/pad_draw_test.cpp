/*
 * Checks pad and hole sizes looked up from the via tables, then the device calls made for pad
 * shapes and thermal marks. The lookups go from a layer through the via-layer rows to an aperture
 * or hole and return half sizes, applying status bits and a clip on the way. The shape tests need
 * no tables: they pass half sizes directly to the drawing code and compare the recorded calls,
 * with one design unit to a pixel.
 */
#include "core/display/pad_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/tables/via_table.h"
#include "platform/dc_recording.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

struct PadDraw : tables2_test::DesignTables {
  ViaLayerRec rows[kViaLayerRows] = {};
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    SetAperture(7, 300, 0);             // width only: round
    SetAperture(8, 400, 200, 0);        // oblong
    SetAperture(9, 100, 100, 4, 0);     // thermal classification set below
    MakeHoles(4);
    SetHole(2, 80, 0, 2, 3);
    SetHole(3, 60, 0, 0, 0);
    TablesUp();
    // The row index selects the aperture: layer 4 is in row 2, so it uses apt[2], aperture 8 of
    // 400 x 200, with halves 200 and 100. Row 0 stays empty.
    rows[1].layer = 1;
    rows[1].levelCode = 2;
    rows[2].layer = 4;
    rows[2].levelCode = 2;
    ASSERT_NE(Via(1), nullptr);
    Via(1)->apt[1] = 7;
    Via(1)->apt[2] = 8;
  }
};

TEST_F(PadDraw, PadLookupHalvesAndTheClip) {
  PadSize p{};
  ASSERT_EQ(ViaDispCheckPoint(ctx, 1, 0, 0, 0, nullptr, 1, 2, rows, &p), 1);
  EXPECT_EQ(p.aperture, 7);
  EXPECT_EQ(p.halfWidth, 150);
  EXPECT_EQ(p.halfHeight, 150);
  ASSERT_EQ(ViaDispCheckPoint(ctx, 1, 0, 0, 0, nullptr, 4, 2, rows, &p), 1);
  EXPECT_EQ(p.halfWidth, 200);
  EXPECT_EQ(p.halfHeight, 100);
  const DspRect clip{0, 1000, 1000, 0};
  // The pad counts, not the centre: -149 + 150 = 1 reaches into the clip, while -151 + 150 = -1
  // stops short of its left edge at 0.
  EXPECT_EQ(ViaDispCheckPoint(ctx, 1, -149, 500, 0, &clip, 1, 2, rows, &p), 1);  // just outside, within its pad
  EXPECT_EQ(ViaDispCheckPoint(ctx, 1, -151, 500, 0, &clip, 1, 2, rows, &p), 0);
  EXPECT_EQ(ViaDispCheckPoint(ctx, 1, 0, 0, 0, nullptr, 3, 2, rows, &p), 0);   // no via-layer row
  // 0x40000000 hides the via and 0x800 shows it again. For DDM_GetViaPadHalfSize the same pair is
  // 0x2 and 0x4000.
  EXPECT_EQ(ViaDispCheckPoint(ctx, 1, 0, 0, 0x40000000, nullptr, 1, 2, rows, &p), 0);
  EXPECT_EQ(ViaDispCheckPoint(ctx, 1, 0, 0, 0x40000800, nullptr, 1, 2, rows, &p), 1);
  EXPECT_EQ(DDM_GetViaPadHalfSize(ctx, 1, 0, 0, 0x2, nullptr, 1, 2, rows, &p), 0);
  EXPECT_EQ(DDM_GetViaPadHalfSize(ctx, 1, 0, 0, 0x4002, nullptr, 1, 2, rows, &p), 1);
  EXPECT_EQ(ViaDispCheckPoint(ctx, 99999, 0, 0, 0, nullptr, 1, 2, rows, &p), 0);  // no such via row
}

TEST_F(PadDraw, HoleReachesOnlyTheLayersOfItsSpan) {
  PadSize p{};
  Via(1)->drlNo = 2;  // span 2-3
  EXPECT_EQ(DDM_GetViaHoleHalfSize(ctx, 1, 0, 4, 2, rows, &p), 0);
  // Layer 2 lies inside the span 2-3 but had no via-layer row until now.
  rows[3].layer = 2;
  rows[3].levelCode = 2;
  ASSERT_EQ(DDM_GetViaHoleHalfSize(ctx, 1, 0, 2, 2, rows, &p), 1);
  EXPECT_EQ(p.halfWidth, 40);
  EXPECT_EQ(p.halfHeight, 40);
  Via(1)->drlNo = 3;  // span 0-0: every layer
  EXPECT_EQ(DDM_GetViaHoleHalfSize(ctx, 1, 0, 4, 2, rows, &p), 1);
  Via(1)->drlNo = 0;
  EXPECT_EQ(DDM_GetViaHoleHalfSize(ctx, 1, 0, 4, 2, rows, &p), 0);
}

DisplaySC Context(plat::Dc* dc) {
  DisplaySC sc{};
  sc.dc = dc;
  sc.colourFlag = sc.paletteFlag = 1;
  sc.unitsX = sc.unitsY = 1;
  sc.zoom = 1.0;
  return sc;
}

TEST(PadShape, RoundSquareAndOblong) {
  plat::RecordingDc dc;
  DisplaySC sc = Context(&dc);
  DDM_DrawPadShape(nullptr, &sc, 1, 0, 0, 0, 0, 2, 2);  // 2 px in mode 1: a thin circle
  // Equal start and end points make the arc a full circle. Its box runs one past the radius on the
  // right and bottom, 3 and -3, which the ellipse below does not do.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"MoveTo 2 0", "ArcTo -2 2 3 -3 2 0 2 0"}));
  dc.Clear();
  DDM_DrawPadShape(nullptr, &sc, 1, 0, 0, 0, 0, 3, 3);  // 3 px: an ellipse
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Ellipse -3 3 3 -3"}));
  dc.Clear();
  DDM_DrawPadShape(nullptr, &sc, 3, 0, 3, 10, 20, 5, 7);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Rectangle 5 27 15 13"}));
  dc.Clear();
  DDM_DrawPadShape(nullptr, &sc, 3, 0, 0, 1000, 0, 200, 100);  // 400 x 200: x - 100 .. x + 100, width 200
  ASSERT_GE(dc.Calls().size(), 3u);
  EXPECT_EQ(dc.Calls()[1], "MoveTo 900 100");
  // The left end is a half circle of radius 100 about x = 900, from its top to its bottom; the box
  // is 800 to 1000 and 100 to -100, plus one.
  EXPECT_EQ(dc.Calls()[2], "ArcTo 800 100 1001 -101 900 100 900 -100");
  dc.Clear();
  DDM_DrawPadShape(nullptr, &sc, 3, 1, 4, 0, 0, 5, 5);  // thermal in thermal mode 1: no pad
  DDM_DrawPadShape(nullptr, &sc, 3, 0, 8, 0, 0, 5, 5);  // no such code
  EXPECT_TRUE(dc.Calls().empty());
}

// atan2 answers from -180 to 180 degrees; the lower half is moved up so that angles run from 0 to
// 360.
double AngleOf(int x, int y) {
  double a = std::atan2(y, x) * 180.0 / 3.14159265358979;
  return a < 0 ? a + 360 : a;
}

TEST(ThermalMark, RoundGapsSquareCornersAndTooNarrowRings) {
  plat::RecordingDc dc;
  DisplaySC sc = Context(&dc);
  DDM_DrawThermalMark(nullptr, &sc, 1, 4, 0, 0, 1000, 1000, 600);  // g = 800
  std::vector<std::pair<int, int>> arcs;
  for (const auto& c : dc.Calls()) {
    int l, t, r, b, sx, sy, ex, ey;
    if (std::sscanf(c.c_str(), "ArcTo %d %d %d %d %d %d %d %d", &l, &t, &r, &b, &sx, &sy, &ex, &ey) == 8)
      arcs.push_back({static_cast<int>(std::lround(AngleOf(sx, sy))), static_cast<int>(std::lround(AngleOf(ex, ey)))});
  }
  // Four arcs of 50 degrees leave gaps of 40 degrees centred on the axes; the gap from 340 to 20
  // spans angle 0.
  EXPECT_EQ(arcs, (std::vector<std::pair<int, int>>{{20, 70}, {110, 160}, {200, 250}, {290, 340}}));
  dc.Clear();
  DDM_DrawThermalMark(nullptr, &sc, 1, 4, 0, 0, 1000, 1000, 0);  // no inner size: nothing
  // Here g is the mean of both sizes, (100 + 33) / 2 = 66 rounded down, and t their difference,
  // 67. One more inside gives 67 and 66, just enough to draw.
  DDM_DrawThermalMark(nullptr, &sc, 1, 7, 0, 0, 100, 100, 33);   // g = 66, t = 67: g - t < 1
  EXPECT_TRUE(dc.Calls().empty());
  DDM_DrawThermalMark(nullptr, &sc, 1, 7, 0, 0, 100, 100, 34);  // g = 67, t = 66: s = 1
  EXPECT_EQ(dc.Calls().size(), 8u);
  dc.Clear();
  DDM_DrawThermalMark(nullptr, &sc, 0, 6, 0, 0, 10, 20, 5);  // the cross on the diagonals
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"MoveTo -10 -20", "LineTo 10 20", "MoveTo -10 20", "LineTo 10 -20"}));
}

}  // namespace
