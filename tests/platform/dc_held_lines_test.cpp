// One-pixel segments an image context holds back and draws together must
// give the pixels of drawing each one at once, in call order with what else
// is drawn between them.
#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_objects.h"
#include "platform/dc_painter.h"

namespace {

using plat::Rgb;

constexpr int kW = 120, kH = 90;

// The number of pixels where the images differ.
int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) n += a.pixel(i, j) != b.pixel(i, j);
  return n;
}

// A drawing step, given a context.
using Step = std::function<void(plat::ImageDc&)>;

// The image of the steps with everything held back drawn after each step,
// and without.
QImage Draw(const std::vector<Step>& steps, bool eachAtOnce) {
  // Each call starts from a fresh context, so the two ways of drawing share no pen, mode or
  // pixels.
  plat::ImageDc dc(kW, kH);
  for (const Step& s : steps) {
    s(dc);
    // Asking for the image makes the context draw what it holds; the result itself is not needed.
    if (eachAtOnce) (void)dc.Image();
  }
  return dc.Image().copy();
}

Step Pen(unsigned style, int width, plat::ColorRef colour) {
  // Captured by value because the step runs after this function has returned.
  return [=](plat::ImageDc& dc) { dc.SelectObject(plat::CreatePen(style, width, colour)); };
}

Step Segment(int x1, int y1, int x2, int y2) {
  return [=](plat::ImageDc& dc) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
  };
}

TEST(DcHeldLines, HoldingSegmentsBackKeepsEveryPixel) {
  // The context follows later changes to the entries, so the array must outlive both drawings.
  const plat::PaletteEntry palette[2] = {{0, 0, 0, 0}, {200, 30, 30, 0}};
  // The seed is fixed and the random numbers are drawn while the list is built, not inside the
  // steps, so both drawings get the same segments.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> x(-10, kW + 10), y(-10, kH + 10), d(-6, 6);
  std::vector<Step> steps;
  steps.push_back([&](plat::ImageDc& dc) { dc.SelectPalette(palette, 2); });
  // The third colour is index 1 of the palette, resolved to (200, 30, 30) when drawn.
  const plat::ColorRef colours[] = {Rgb(0, 0, 255), Rgb(0, 160, 0), 0x01000001, Rgb(90, 90, 90)};
  const int rops[] = {plat::R2_COPYPEN, plat::R2_XORPEN, plat::R2_MERGEPEN};
  for (int run = 0; run < 24; ++run) {
    // Runs 3, 10 and 17 use a dashed pen. Over 24 runs, each of the 12 pairs of colour and raster
    // operation comes up twice.
    steps.push_back(Pen(run % 7 == 3 ? plat::PS_DASH : plat::PS_SOLID, 1, colours[run % 4]));
    steps.push_back([r = rops[run % 3]](plat::ImageDc& dc) { dc.SetROP2(r); });
    for (int k = 0; k < 30; ++k) {
      const int x1 = x(rng), y1 = y(rng);
      // Long, short, one-pixel (drawn as a point) and empty segments; the
      // XOR runs cross themselves.
      const int len = k % 5 == 0 ? 40 : 1;
      // With length 40 an end may lie 240 pixels away, well outside the image; with length 1 it is
      // at most 6 away, and two zero offsets give the empty segment.
      steps.push_back(Segment(x1, y1, x1 + len * d(rng), y1 + len * d(rng)));
    }
    // Other shapes come between the runs. Held segments must be drawn before them, or the overlaps
    // would come out in the wrong order.
    if (run % 4 == 1) steps.push_back([](plat::ImageDc& dc) { dc.Rectangle(20, 20, 60, 50); });
    if (run % 6 == 2) steps.push_back([](plat::ImageDc& dc) { dc.SetPixel(30, 30, Rgb(1, 2, 3)); });
    if (run % 5 == 4) {
      steps.push_back([](plat::ImageDc& dc) {
        const plat::Point tri[3] = {{5, 5}, {70, 12}, {30, 80}};
        dc.Polygon(tri, 3);
      });
    }
  }
  const QImage atOnce = Draw(steps, true), held = Draw(steps, false);
  ASSERT_EQ(atOnce.size(), held.size());
  int inked = 0, differing = 0;
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) {
      inked += atOnce.pixel(i, j) != qRgb(255, 255, 255);
      differing += atOnce.pixel(i, j) != held.pixel(i, j);
    }
  // Two blank images would also agree, so enough ink is required first.
  EXPECT_GT(inked, 500);
  EXPECT_EQ(differing, 0);
}

TEST(DcHeldLines, SmallEllipsesKeepThePixelsOfTheirPaths) {
  // Each ellipse as a path, filled and then outlined, straight through Qt.
  QImage expected(kW, kH, QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter oracle(&expected);
  plat::ImageDc dc(kW, kH);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pos(-20, kW + 10), size(1, 160), pick(0, 5);
  const QPainter::CompositionMode modes[] = {QPainter::CompositionMode_SourceOver,
                                             QPainter::RasterOp_SourceXorDestination,
                                             QPainter::RasterOp_SourceOrDestination};
  // Matched by index with the Qt modes above; the two arrays must keep the same order.
  const int rops[] = {plat::R2_COPYPEN, plat::R2_XORPEN, plat::R2_MERGEPEN};
  const plat::ColorRef colours[] = {Rgb(0, 0, 255), Rgb(0, 160, 0), Rgb(200, 30, 30)};
  for (int i = 0; i < 300; ++i) {
    const int l = pos(rng), t = pos(rng), w = size(rng), h = pick(rng) < 3 ? w : size(rng);
    // Ellipses 0 to 99 copy, 100 to 199 XOR and 200 to 299 merge, the later ones over what is
    // already drawn.
    const int rop = i / 100;
    const plat::ColorRef fill = colours[pick(rng) % 3], line = pick(rng) < 4 ? fill : colours[pick(rng) % 3];
    const bool noBrush = pick(rng) == 0, noPen = pick(rng) == 0;
    dc.SetROP2(rops[rop]);
    dc.SelectObject(noBrush ? plat::GetStockObject(plat::NULL_BRUSH) : plat::CreateSolidBrush(fill));
    dc.SelectObject(noPen ? plat::GetStockObject(plat::NULL_PEN) : plat::CreatePen(plat::PS_SOLID, 1, line));
    dc.Ellipse(l, t, l + w, t + h);
    QPainterPath path;
    // The right and bottom edges are left out and the outline runs through pixel centres: l = 10
    // and w = 5 cover pixels 10 to 14, so the box goes from 10.5 to 14.5.
    path.addEllipse(QRectF(l + 0.5, t + 0.5, w - 1, h - 1));
    oracle.setCompositionMode(modes[rop]);
    // Fill and outline are separate passes, so under XOR a pixel they share is changed twice.
    if (!noBrush) {
      oracle.setPen(Qt::NoPen);
      oracle.setBrush(plat::ToQColor(fill));
      oracle.drawPath(path);
    }
    if (!noPen) {
      QPen pen(plat::ToQColor(line));
      // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
      pen.setWidth(0);
      oracle.setPen(pen);
      oracle.setBrush(Qt::NoBrush);
      oracle.drawPath(path);
    }
  }
  oracle.end();
  EXPECT_EQ(Differing(dc.Image(), expected), 0);
}

TEST(DcHeldLines, AContextOverAPainterDrawsThemBeforeItGoes) {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  {
    // The inner scope ends the context while the painter is still active, since its held line has
    // to go through that painter.
    plat::PainterDc dc(&painter);
    dc.MoveTo(2, 5);
    dc.LineTo(12, 5);
  }
  painter.end();
  EXPECT_EQ(image.pixel(2, 5), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(11, 5), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(12, 5), qRgb(255, 255, 255));  // no last pixel
}

TEST(DcHeldLines, SmallArcsToKeepThePixelsAndEndsOfTheirPaths) {
  // Each ArcTo as its path (lead-in line, then the arc), stroked by Qt.
  QImage expected(kW, kH, QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter oracle(&expected);
  plat::ImageDc dc(kW, kH);
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> pos(-5, kW), size(1, 40), off(-10, 45), pick(0, 3);
  const plat::ColorRef colours[] = {Rgb(0, 0, 255), Rgb(0, 160, 0), Rgb(200, 30, 30)};
  for (int i = 0; i < 400; ++i) {
    const int l = pos(rng), t = pos(rng) * kH / kW, w = size(rng), h = pick(rng) < 3 ? w : size(rng);
    const plat::Point from{l + off(rng), t + off(rng)};
    // Full circles (equal radials) and parts, in both directions.
    const plat::Point s{l + off(rng), t + off(rng)};
    // About half the arcs get equal radials and so run the full circle.
    const plat::Point e = pick(rng) < 2 ? s : plat::Point{l + off(rng), t + off(rng)};
    const int direction = pick(rng) < 2 ? plat::AD_COUNTERCLOCKWISE : plat::AD_CLOCKWISE;
    const plat::ColorRef colour = colours[i % 3];
    const bool merge = i % 2 == 1;
    dc.SetROP2(merge ? plat::R2_MERGEPEN : plat::R2_COPYPEN);
    dc.SetArcDirection(direction);
    dc.SelectObject(plat::CreatePen(plat::PS_SOLID, 1, colour));
    dc.MoveTo(from.x, from.y);
    dc.ArcTo(l, t, l + w, t + h, s.x, s.y, e.x, e.y);
    // The angles come from the platform code itself, so this test compares pixels and end points,
    // not the angle calculation.
    const plat::ArcAngles a = plat::DeviceArcAngles(plat::Rect{l, t, l + w, t + h}, s, e, direction);
    const QRectF box(l + 0.5, t + 0.5, w - 1, h - 1);
    QPainterPath path, lead;
    path.moveTo(from.x, from.y);
    // A scratch path finds where the arc starts without adding a move to the real one, which needs
    // a line to that point.
    lead.arcMoveTo(box, a.start);
    path.lineTo(lead.currentPosition());
    path.arcTo(box, a.start, a.sweep);
    oracle.setCompositionMode(merge ? QPainter::RasterOp_SourceOrDestination : QPainter::CompositionMode_SourceOver);
    QPen pen(plat::ToQColor(colour));
    pen.setWidth(0);
    oracle.setPen(pen);
    oracle.setBrush(Qt::NoBrush);
    oracle.drawPath(path);
    // After the arc the path stands at its end; rounded to whole pixels, that must be the
    // context's new position.
    const plat::Point end{int(std::lround(path.currentPosition().x())), int(std::lround(path.currentPosition().y()))};
    ASSERT_EQ((plat::Point{dc.State().x, dc.State().y}), end) << i;
  }
  oracle.end();
  EXPECT_EQ(Differing(dc.Image(), expected), 0);
}

}  // namespace
