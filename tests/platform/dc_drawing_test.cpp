// Mapping, palettes, raster operations, pens, arcs, paths and regions of the
// device context.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/dc.h"
#include "platform/dc_painter.h"
#include "platform/dc_recording.h"

namespace {

using plat::ColorRef;
using plat::Point;
using plat::Rgb;

constexpr ColorRef kWhite = Rgb(255, 255, 255);

// The centred, y-up mapping the display code sets on a w x h client area.
void MapCentred(plat::Dc& dc, int w, int h) {
  dc.SetMapMode(plat::MM_ISOTROPIC);
  dc.SetWindowExtEx(w / 2, (-h) / 2);
  dc.SetViewportExtEx(w / 2, h / 2);
  dc.SetViewportOrgEx(w / 2, h / 2);
}

std::set<std::pair<int, int>> Inked(plat::ImageDc& dc, int w, int h, ColorRef background = kWhite) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dc.PixelAt(x, y) != background) out.insert({x, y});
  return out;
}

TEST(DcMapping, CentredYUpMapping) {
  plat::RecordingDc dc;
  MapCentred(dc, 200, 100);
  EXPECT_EQ(dc.LPtoDP(Point{0, 0}), (Point{100, 50}));
  EXPECT_EQ(dc.LPtoDP(Point{0, 10}), (Point{100, 40}));
  EXPECT_EQ(dc.LPtoDP(Point{-30, -5}), (Point{70, 55}));
  EXPECT_EQ(dc.DPtoLP(Point{100, 40}), (Point{0, 10}));
  EXPECT_FALSE(dc.SetWindowExtEx(0, 5));
  // Isotropic: the smaller scale wins on both axes.
  dc.SetWindowExtEx(10, -10);
  dc.SetViewportExtEx(40, 20);
  EXPECT_EQ(dc.LPtoDP(Point{10, 10}), (Point{100 + 20, 50 - 20}));
}

TEST(DcArc, UpperRightQuarterCounterclockwiseOnTheDevice) {
  plat::ImageDc dc(200, 100);
  MapCentred(dc, 200, 100);
  dc.Arc(-10, 10, 10, -10, 10, 0, 0, 10);
  auto px = Inked(dc, 200, 100);
  ASSERT_FALSE(px.empty());
  for (auto [x, y] : px) {
    EXPECT_GE(x, 99) << x << "," << y;
    EXPECT_LE(y, 50) << x << "," << y;
  }
  // It reaches both ends: the rightmost column and the top row of the circle.
  EXPECT_TRUE(px.count({109, 50}) || px.count({109, 49}) || px.count({108, 50}));
  bool top = false;
  for (auto [x, y] : px) top |= y <= 41 && x >= 98 && x <= 101;
  EXPECT_TRUE(top);

  // Equal radials: the whole circle.
  plat::ImageDc full(200, 100);
  MapCentred(full, 200, 100);
  full.Arc(-10, 10, 10, -10, 10, 0, 10, 0);
  auto all = Inked(full, 200, 100);
  bool left = false, below = false;
  for (auto [x, y] : all) {
    left |= x < 95;
    below |= y > 55;
  }
  EXPECT_TRUE(left && below);
}

TEST(DcArc, ArcToDrawsItsLeadInAndMovesToTheEnd) {
  plat::ImageDc dc(200, 100);
  MapCentred(dc, 200, 100);
  dc.MoveTo(-50, 0);
  dc.ArcTo(-10, 10, 10, -10, 10, 0, 0, 10);
  EXPECT_TRUE(dc.PixelAt(60, 50) != kWhite || dc.PixelAt(60, 49) != kWhite);  // the lead-in from (-50, 0)
  EXPECT_NEAR(dc.State().x, 0, 1);
  EXPECT_NEAR(dc.State().y, 10, 1);
}

TEST(DcRop, MergeAndXor) {
  plat::ImageDc dc(20, 20);
  dc.SelectStockObject(plat::NULL_PEN);
  plat::GdiObject blue = plat::CreateSolidBrush(0xFF0000);
  plat::GdiObject red = plat::CreateSolidBrush(0x0000FF);
  dc.SelectObject(blue);
  dc.Rectangle(0, 0, 11, 11);
  dc.SetROP2(plat::R2_MERGEPEN);
  dc.SelectObject(red);
  dc.Rectangle(0, 0, 11, 11);
  EXPECT_EQ(dc.PixelAt(5, 5), 0xFF00FFu);

  // XOR twice puts every pixel back, whatever was under it.
  plat::ImageDc x(30, 30);
  x.SelectObject(blue);
  x.Rectangle(5, 5, 20, 20);
  QImage before = x.Image().copy();
  x.SetROP2(plat::R2_XORPEN);
  plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 3, 0x00A0A0A0);
  x.SelectObject(pen);
  x.SelectObject(red);
  plat::Point poly[] = {{2, 2}, {25, 8}, {12, 27}};
  for (int pass = 0; pass < 2; ++pass) {
    x.Polygon(poly, 3);
    x.MoveTo(0, 29);
    x.LineTo(29, 0);
    x.Ellipse(3, 3, 17, 17);
    if (pass == 0) {
      EXPECT_NE(x.Image(), before);
    }
  }
  for (int yy = 0; yy < 30; ++yy)
    for (int xx = 0; xx < 30; ++xx) {
      QRgb b = before.pixel(xx, yy);
      ASSERT_EQ(x.PixelAt(xx, yy), Rgb(qRed(b), qGreen(b), qBlue(b))) << xx << "," << yy;
    }
  for (auto h : {blue, red, pen}) plat::DeleteObject(h);
}

TEST(DcPalette, IndexColoursResolveWhenDrawn) {
  plat::PaletteEntry pal[3] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {10, 20, 30, 0}};
  plat::ImageDc dc(10, 10);
  plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 1, 0x1000002);
  dc.SelectObject(pen);
  dc.MoveTo(0, 1);
  dc.LineTo(5, 1);
  EXPECT_EQ(dc.PixelAt(2, 1), 0u);  // no palette: black
  dc.SelectPalette(pal, 3);
  EXPECT_EQ(dc.RealizePalette(), 3);
  dc.MoveTo(0, 2);
  dc.LineTo(5, 2);
  EXPECT_EQ(dc.PixelAt(2, 2), Rgb(10, 20, 30));
  pal[2] = {200, 100, 50, 0};  // the context follows a changed entry
  dc.MoveTo(0, 3);
  dc.LineTo(5, 3);
  EXPECT_EQ(dc.PixelAt(2, 3), Rgb(200, 100, 50));
  EXPECT_EQ(dc.Resolve(0x1000007), 0u);  // beyond the palette: black
  plat::DeleteObject(pen);
}

TEST(DcPen, WidthOneIsCosmeticTwoIsGeometricWithRoundCaps) {
  plat::PenState p;
  plat::GdiObject thin = plat::CreatePen(plat::PS_SOLID, 1, 0);
  plat::GdiObject wide = plat::CreatePen(plat::PS_SOLID, 2, 0);
  ASSERT_TRUE(plat::GetPenState(thin, &p));
  EXPECT_FALSE(p.geometric);
  ASSERT_TRUE(plat::GetPenState(wide, &p));
  EXPECT_TRUE(p.geometric);
  EXPECT_EQ(p.style & plat::PS_ENDCAP_MASK, plat::PS_ENDCAP_ROUND);
  // A wide pen with round ends reaches past the line's end; flat ends do not.
  plat::ImageDc round(40, 20), flat(40, 20);
  plat::GdiObject w6 = plat::CreatePen(plat::PS_SOLID, 8, 0);
  plat::LogBrush black{plat::BS_SOLID, 0, 0};
  plat::GdiObject f6 = plat::ExtCreatePen(plat::PS_GEOMETRIC | plat::PS_ENDCAP_FLAT, 8, black, 0, nullptr);
  round.SelectObject(w6);
  flat.SelectObject(f6);
  for (plat::ImageDc* dc : {&round, &flat}) {
    dc->MoveTo(10, 10);
    dc->LineTo(30, 10);
  }
  EXPECT_NE(round.PixelAt(8, 10), kWhite);
  EXPECT_EQ(flat.PixelAt(8, 10), kWhite);
  EXPECT_NE(flat.PixelAt(20, 7), kWhite);  // width 8 about the line
  for (auto h : {thin, wide, w6, f6}) plat::DeleteObject(h);
  EXPECT_TRUE(plat::DeleteObject(plat::GetStockObject(plat::BLACK_PEN)));  // stock: kept
  EXPECT_TRUE(plat::GetPenState(plat::GetStockObject(plat::BLACK_PEN), &p));
  EXPECT_FALSE(plat::GetPenState(thin, &p));  // deleted
}

TEST(DcPath, FillPathAlternateOfNestedSquaresFillsTheRing) {
  plat::ImageDc dc(40, 40);
  dc.SelectStockObject(plat::BLACK_BRUSH);
  dc.SelectStockObject(plat::NULL_PEN);
  dc.SetPolyFillMode(plat::ALTERNATE);
  dc.BeginPath();
  plat::Point outer[] = {{5, 5}, {35, 5}, {35, 35}, {5, 35}};
  plat::Point inner[] = {{15, 15}, {25, 15}, {25, 25}, {15, 25}};
  dc.Polygon(outer, 4);
  dc.Polygon(inner, 4);
  EXPECT_EQ(dc.PixelAt(10, 10), kWhite);  // recorded, not drawn
  dc.EndPath();
  dc.FillPath();
  EXPECT_EQ(dc.PixelAt(10, 10), 0u);
  EXPECT_EQ(dc.PixelAt(20, 20), kWhite);
  EXPECT_FALSE(dc.FillPath());  // the path is used up

  // BeginPath discards an open path.
  plat::ImageDc again(40, 40);
  again.SelectStockObject(plat::BLACK_BRUSH);
  again.BeginPath();
  again.Polygon(outer, 4);
  again.BeginPath();
  again.Polygon(inner, 4);
  again.EndPath();
  again.FillPath();
  EXPECT_EQ(again.PixelAt(10, 10), kWhite);
  EXPECT_EQ(again.PixelAt(20, 20), 0u);
}

// A move inside a path starts a new figure: two strokes stay two, with no
// segment from the end of one to the start of the next, and a line after a
// move starts at the moved-to point.
TEST(DcPath, MoveStartsANewFigure) {
  plat::ImageDc dc(40, 40);
  dc.SelectStockObject(plat::BLACK_PEN);
  dc.BeginPath();
  dc.MoveTo(5, 5);
  dc.LineTo(35, 5);
  dc.MoveTo(5, 35);
  dc.LineTo(35, 35);
  dc.MoveTo(20, 10);  // a move, then a polyline of its own
  plat::Point pl[] = {{20, 15}, {20, 25}};
  dc.Polyline(pl, 2);
  dc.EndPath();
  dc.StrokePath();
  EXPECT_NE(dc.PixelAt(20, 5), kWhite);
  EXPECT_NE(dc.PixelAt(20, 35), kWhite);
  EXPECT_NE(dc.PixelAt(20, 20), kWhite);
  for (int y : {8, 12, 28, 32}) EXPECT_EQ(dc.PixelAt(20, y), kWhite) << y;  // no joining segments
  for (int x = 6; x < 35; ++x)  // nor the diagonal 35,5 - 5,35 (but where the last stroke crosses it)
    if (x != 20) {
      EXPECT_EQ(dc.PixelAt(x, 40 - x), kWhite) << x;
    }
}

TEST(DcRegion, XorOfContoursAndFillThroughTheRop) {
  plat::Point outer[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  plat::Point hole[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  plat::GdiObject a = plat::CreatePolygonRgn(outer, 4, plat::WINDING);
  plat::GdiObject b = plat::CreatePolygonRgn(hole, 4, plat::WINDING);
  EXPECT_EQ(plat::CombineRgn(a, a, b, plat::RGN_XOR), plat::COMPLEXREGION);
  EXPECT_TRUE(plat::PtInRegion(a, 2, 2));
  EXPECT_FALSE(plat::PtInRegion(a, 10, 10));
  plat::GdiObject brush = plat::CreateSolidBrush(0x0000FF);
  plat::ImageDc dc(30, 30);
  dc.FillRgn(a, brush);
  EXPECT_EQ(dc.PixelAt(2, 2), 0x0000FFu);
  EXPECT_EQ(dc.PixelAt(10, 10), kWhite);
  dc.SetROP2(plat::R2_XORPEN);
  dc.FillRgn(a, brush);
  EXPECT_EQ(dc.PixelAt(2, 2), 0u);  // red over red
  EXPECT_EQ(plat::CombineRgn(a, a, 999999, plat::RGN_AND), plat::RGN_ERROR);
  for (auto h : {a, b, brush}) plat::DeleteObject(h);
}

TEST(DcRecording, ListsLogicalCallsWithTheToolsInForce) {
  plat::RecordingDc dc;
  MapCentred(dc, 200, 100);
  plat::GdiObject pen = plat::CreatePen(plat::PS_DASH, 1, 0x1000002);
  dc.SelectObject(pen);
  dc.SetROP2(plat::R2_XORPEN);
  dc.Arc(-10, 10, 10, -10, 10, 0, 0, 10);
  ASSERT_FALSE(dc.Entries().empty());
  const auto& e = dc.Entries().back();
  EXPECT_EQ(e.call, "Arc -10 10 10 -10 10 0 0 10");
  EXPECT_EQ(e.pen.color, 0x1000002u);
  EXPECT_EQ(e.pen.style & plat::PS_STYLE_MASK, plat::PS_DASH);
  EXPECT_EQ(e.rop, plat::R2_XORPEN);
  plat::DeleteObject(pen);
}

}  // namespace

namespace {

TEST(DcGuard, FarEndsStillDrawTheVisiblePart) {
  // A horizontal line through the image whose ends lie far beyond what the
  // rasteriser holds; and the same as a wide pen and as a filled polygon.
  plat::ImageDc thin(40, 20), wide(40, 20), fill(40, 20);
  thin.MoveTo(-2000000000, 10);
  thin.LineTo(2000000000, 10);
  EXPECT_NE(thin.PixelAt(20, 10), kWhite);
  plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 4, 0);
  wide.SelectObject(pen);
  wide.MoveTo(-2000000000, 10);
  wide.LineTo(2000000000, 10);
  EXPECT_NE(wide.PixelAt(20, 10), kWhite);
  EXPECT_EQ(wide.PixelAt(20, 2), kWhite);
  fill.SelectStockObject(plat::BLACK_BRUSH);
  const plat::Point big[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 15}, {-2000000000, 15}};
  fill.Polygon(big, 4);
  EXPECT_NE(fill.PixelAt(20, 10), kWhite);
  EXPECT_EQ(fill.PixelAt(20, 18), kWhite);
  plat::DeleteObject(pen);
}

}  // namespace
