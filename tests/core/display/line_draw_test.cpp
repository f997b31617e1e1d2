#include "core/display/line_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "platform/dc_painter.h"
#include "platform/dc_recording.h"

namespace {

// A context of 200 x 100 pixels, one design unit per pixel about the origin.
DisplaySC Context(plat::Dc* dc, int16_t mode = 0) {
  DisplaySC sc{};
  sc.dc = dc;
  sc.colourFlag = sc.paletteFlag = 1;
  sc.viewMode = mode;
  sc.unitsX = sc.unitsY = 1;
  sc.zoom = 1.0;
  sc.x1 = -100, sc.y1 = 50, sc.x2 = 100, sc.y2 = -50;
  dc->SetMapMode(plat::MM_ISOTROPIC);
  dc->SetWindowExtEx(100, -50);
  dc->SetViewportExtEx(100, 50);
  dc->SetViewportOrgEx(100, 50);
  return sc;
}

std::set<std::pair<int, int>> PolygonPoints(const std::string& call) {
  std::istringstream in(call.substr(std::string("Polygon").size()));
  std::set<std::pair<int, int>> out;
  std::string p;
  while (in >> p) {
    auto comma = p.find(',');
    out.insert({std::stoi(p.substr(0, comma)), std::stoi(p.substr(comma + 1))});
  }
  return out;
}

TEST(DrawOneLine, SquareEndedLinesAreTheHullOfTwoSquares) {
  plat::RecordingDc dc;
  DisplaySC sc = Context(&dc);
  dc.Clear();
  DDM_DrawOneLine(nullptr, &sc, 0, kDrawLine, 3, 1, 20, 0, 0, 0, 100, 0, 0, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  // Device points of the context: y is the same number (one unit a pixel).
  EXPECT_EQ(PolygonPoints(dc.Calls()[0]),
            (std::set<std::pair<int, int>>{{-10, -10}, {10, -10}, {10, 110}, {-10, 110}}));
  dc.Clear();
  DDM_DrawOneLine(nullptr, &sc, 0, kDrawLine, 2, 1, 20, 0, 0, 50, 30, 0, 0, 0);
  EXPECT_EQ(PolygonPoints(dc.Calls()[0]).size(), 6u);
  dc.Clear();
  DDM_DrawOneLine(nullptr, &sc, 0, kDrawLine, 2, 1, 1, 0, 0, 50, 30, 0, 0, 0);  // h = 0: centre line
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"MoveTo 0 0", "LineTo 50 30"}));
}

TEST(DrawOneLine, ThinArcsAreGdiArcsUpToHalfAMillionThenPieces) {
  plat::RecordingDc dc;
  DisplaySC sc = Context(&dc);
  sc.unitsX = sc.unitsY = 100000;  // big radii stay on the device
  dc.Clear();
  DDM_DrawOneLine(nullptr, &sc, 1, kDrawArcCcw, 3, 0, 0, 500000, 0, 0, 500000, 0, 0, 500000);
  ASSERT_EQ(dc.Calls().size(), 2u);
  EXPECT_EQ(dc.Calls()[1].rfind("ArcTo", 0), 0u);
  dc.Clear();
  DDM_DrawOneLine(nullptr, &sc, 1, kDrawArcCcw, 3, 0, 0, 600000, 0, 0, 600000, 0, 0, 600000);
  const long lines = std::count_if(dc.Calls().begin(), dc.Calls().end(),
                                   [](const std::string& c) { return c.rfind("LineTo", 0) == 0; });
  EXPECT_EQ(lines, static_cast<long>(2 * 3.14159265358979 * 30 * 90 / 360) + 1);
}

TEST(ArcToPiece, ShortArcIsItsEndsAndLongerOnesEndExactly) {
  int n = 0;
  FmtXY* p = DspArcToPiece(kDrawArcCcw, 0, 0, 1000, 0, 1000, 1, 1000, &n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(p[1].y, 1);
  MemFree(nullptr, p, "t");
  p = DspArcToPiece(kDrawArcCw, 0, 0, 0, 1000, 1000, 0, 1000, &n);  // clockwise quarter
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, static_cast<int>(2 * 3.14159265358979 * 10 * 90 / 360) + 1);
  EXPECT_EQ(p[n].x, 1000);
  EXPECT_EQ(p[n].y, 0);
  EXPECT_EQ(p[n + 1].x, 1000);
  EXPECT_GT(p[1].x, 0);  // clockwise from the top: to the right
  MemFree(nullptr, p, "t");
}

QNFigRec Arc1313() {
  QNFigRec r{};
  r.kind = kDrawArcCw;
  r.length = 100;
  r.p.centre.x = 0;
  r.p.centre.y = 0;
  r.u.ends.x1 = 100, r.u.ends.y1 = 0, r.u.ends.x2 = 0, r.u.ends.y2 = 100;
  return r;
}

TEST(LineVisibility, ArcEndsStatusAndClip) {
  const DspRect clip{-1000, 1000, 1000, -1000};
  QNFigRec r = Arc1313();
  FmtXY s, e, c;
  int32_t rad, w;
  ASSERT_EQ(LineDispCheckPoint(nullptr, &r, 0, 0, 0, clip, &s, &e, &c, &rad, &w), 1);
  EXPECT_EQ(s.x, 0);  // exchanged
  EXPECT_EQ(e.x, 100);
  ASSERT_EQ(LineDispCheckPoint(nullptr, &r, kPlaceMirrorX, 0, 0, clip, &s, &e, &c, &rad, &w), 1);
  EXPECT_EQ(s.x, -100);  // mirrored: back as stored
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(LineDispCheckPoint(nullptr, &r, 0, 5000, 0, clip, &s, &e, &c, &rad, &w), 0);  // off the clip
  r.status = 0x40000000;  // in use
  EXPECT_EQ(LineDispCheckPoint(nullptr, &r, 0, 0, 0, clip, &s, &e, &c, &rad, &w), 0);
  r.status |= 0x800;
  EXPECT_EQ(LineDispCheckPoint(nullptr, &r, 0, 0, 0, clip, &s, &e, &c, &rad, &w), 1);
  r.status = 0x2;  // signal data: in use
  EXPECT_EQ(SigLineDispCheckPoint(nullptr, &r, clip, &s, &e, &c, &rad, &w), 0);
  r.status = 0x4002;
  EXPECT_EQ(SigLineDispCheckPoint(nullptr, &r, clip, &s, &e, &c, &rad, &w), 1);
}

TEST(LineVisibility, TextBoxPlaced) {
  TextRec t{};
  t.x = 100, t.y = 100, t.width = 50, t.height = 20;
  EXPECT_EQ(TextDispCheckPoint(nullptr, &t, 0, 0, 0, DspRect{0, 200, 200, 0}), 1);
  EXPECT_EQ(TextDispCheckPoint(nullptr, &t, 0, 0, 0, DspRect{160, 200, 200, 0}), 0);
  EXPECT_EQ(TextDispCheckPoint(nullptr, &t, kPlaceMirrorX, 0, 0, DspRect{-160, 200, -100, 0}), 1);
  t.status = 0x80000000;
  EXPECT_EQ(TextDispCheckPoint(nullptr, &t, 0, 0, 0, DspRect{0, 200, 200, 0}), 0);
}

// The inked pixels of an element drawn in a view of the given mode.
std::set<std::pair<int, int>> Drawn(int16_t mode, int thin) {
  plat::ImageDc dc(200, 100);
  DisplaySC sc = Context(&dc, mode);
  plat::GdiObject brush = plat::CreateSolidBrush(0);
  plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 1, 0);
  dc.SelectObject(brush);
  dc.SelectObject(pen);
  DDM_DrawOneLine(nullptr, &sc, thin, kDrawArcCcw, 3, 0, 8, 30, 0, -30, 0, 0, 0, 30);  // upper half
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (dc.PixelAt(x, y) != plat::Rgb(255, 255, 255)) out.insert({x, y});
  plat::DeleteObject(brush);
  plat::DeleteObject(pen);
  return out;
}

TEST(DrawOneLine, MirroredViewsShowTheSameDesignArc) {
  for (int thin : {1, 0}) {
    auto normal = Drawn(0, thin), mirrored = Drawn(1, thin);
    ASSERT_FALSE(normal.empty());
    for (auto [x, y] : normal) EXPECT_LE(y, thin ? 51 : 55) << thin;  // the upper half (and the round ends)
    // Mode 1 mirrors x about the middle: each pixel has its mirror image
    // within a pixel in the other view.
    auto near = [](const std::set<std::pair<int, int>>& s, int x, int y) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (s.count({x + dx, y + dy})) return true;
      return false;
    };
    int misses = 0;
    for (auto [x, y] : mirrored) misses += !near(normal, 200 - x, y);
    for (auto [x, y] : normal) misses += !near(mirrored, 200 - x, y);
    EXPECT_EQ(misses, 0) << thin;
  }
  // The filled arc is a band: its middle is inked, the inside of the circle not.
  auto filled = Drawn(0, 0);
  EXPECT_TRUE(filled.count({100, 20}));
  EXPECT_TRUE(filled.count({100, 17}));
  EXPECT_FALSE(filled.count({100, 35}));
  EXPECT_FALSE(filled.count({100, 12}));
}

}  // namespace
namespace {

// A filled wide line a few pixels across is as thick along its whole length
// (its round ends join the sides without a half-pixel step, which once made
// one half of a long line a pixel thicker than the other).
TEST(DrawOneLine, AFilledLineFewPixelsWideIsEquallyThickAlongItsLength) {
  // The view's scale, taken by the display context as the view takes it.
  constexpr int kW = 1400, kH = 900, kUnitsPerPixel = 5381;
  plat::ImageDc dc(kW, kH);
  DisplaySC sc = Context(&dc, 0);
  sc.unitsX = sc.unitsY = kUnitsPerPixel;
  dc.SetWindowExtEx(kW / 2, -kH / 2);
  dc.SetViewportExtEx(kW / 2, kH / 2);
  dc.SetViewportOrgEx(kW / 2, kH / 2);
  plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 1, 0);
  plat::GdiObject brush = plat::CreateSolidBrush(0);
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  const int32_t width = 15000;  // 2.8 pixels
  DDM_DrawOneLine(nullptr, &sc, 0, kDrawLine, 3, 0, width, -3000000, 2000000, 3000000, 2000000, 0, 0, 0);
  DDM_DrawOneLine(nullptr, &sc, 0, kDrawLine, 3, 0, width, 3000000, -2000000, 3000000, 2000000, 0, 0, 0);
  auto inked = [&](int x, int y) { return dc.PixelAt(x, y) != plat::Rgb(255, 255, 255); };
  std::set<int> across;
  for (int x = 150; x < 1200; x += 7) {  // the horizontal line, away from its ends and the vertical one
    int n = 0;
    for (int y = 0; y < kH; ++y) n += inked(x, y);
    across.insert(n);
  }
  for (int y = 120; y < 780; y += 7) {  // the vertical line, away from its ends and the horizontal one
    int n = 0;
    for (int x = 0; x < kW; ++x) n += inked(x, y);
    across.insert(n);
  }
  EXPECT_EQ(across, std::set<int>{3});
  plat::DeleteObject(pen);
  plat::DeleteObject(brush);
}

}  // namespace
