// Pixels written straight into an image must be those Qt's raster engine
// draws for the same one-pixel lines, points and fills.
#include "platform/dc_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

#include "platform/dc.h"

namespace {

constexpr int kW = 97, kH = 61;

struct Case {
  int rop;
  QPainter::CompositionMode mode;
  QRect clip;  // empty: none
};

// Counts the pixels that differ between the two images.
int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

TEST(DcRaster, LinesPointsAndFillsAreQtsPixels) {
  const Case cases[] = {
      {plat::R2_COPYPEN, QPainter::CompositionMode_SourceOver, QRect()},
      {plat::R2_MERGEPEN, QPainter::RasterOp_SourceOrDestination, QRect()},
      {plat::R2_XORPEN, QPainter::RasterOp_SourceXorDestination, QRect()},
      {plat::R2_COPYPEN, QPainter::CompositionMode_SourceOver, QRect(10, 7, 50, 33)},
      {plat::R2_XORPEN, QPainter::RasterOp_SourceXorDestination, QRect(-5, 20, 60, 100)},
  };
  std::mt19937 rng(3);
  // Ends near the image, far outside it (cut to the image first) and at the
  // rasteriser's guard distance.
  std::uniform_int_distribution<int> nearX(-20, kW + 20), nearY(-20, kH + 20), far(-4000000, 4000000), kind(0, 9),
      step(-3, 3);
  const QColor colours[] = {QColor(0, 0, 255), QColor(0, 160, 0), QColor(200, 30, 30)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    QImage qt(kW, kH, QImage::Format_RGB32), own(kW, kH, QImage::Format_RGB32);
    qt.fill(QColor(40, 40, 40));
    own.fill(QColor(40, 40, 40));
    QPainter painter(&qt);
    painter.setCompositionMode(c.mode);
    if (!c.clip.isEmpty()) painter.setClipRect(c.clip);
    plat::RasterTarget t;
    t.bits = reinterpret_cast<uint32_t*>(own.bits());
    t.stride = int(own.bytesPerLine() / 4);
    t.width = kW, t.height = kH;
    t.clip = c.clip.isEmpty() ? QRect(0, 0, kW, kH) : c.clip & QRect(0, 0, kW, kH);
    t.rop = c.rop;
    for (int i = 0; i < 3000; ++i) {
      const QColor colour = colours[i % 3];
      QPen pen(colour);
      pen.setWidth(0);
      painter.setPen(pen);
      t.colour = colour.rgb();
      const int k = kind(rng);
      QPoint a(nearX(rng), nearY(rng)), b;
      if (k < 5)
        b = QPoint(nearX(rng), nearY(rng));
      else if (k < 7)
        b = a + QPoint(step(rng), step(rng));  // short, axis-aligned and diagonal
      else
        b = QPoint(far(rng), far(rng));
      if (k == 9) {
        painter.drawPoint(a);
        plat::RasterPoint(t, a);
      } else if (k == 8 && i % 40 == 0) {
        const QRect r(a, QSize(1 + step(rng) + 3, 1 + step(rng) + 3));
        painter.fillRect(r, colour);
        plat::RasterFill(t, r);
      } else {
        const QLine line(a, b);
        painter.drawLines(&line, 1);
        plat::RasterLine(t, a, b);
      }
    }
    painter.end();
    EXPECT_EQ(Differing(qt, own), 0);
  }
}

}  // namespace
