/*
 * Draws a shape in white on a black scratch image with antialiasing off, then reads the white
 * pixels back as rectangles one row high. MakeEllipseStamp does this twice for a box, first filled
 * and then outlined, while MakeStrokeStamp does it once for a given path. Both leave a border
 * around the shape so that nothing is cut at the image's edge, and Runs takes that offset off
 * again.
 */
#include "platform/dc_ellipse_stamp.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace plat {

namespace {

constexpr int kMargin = 2;

// The runs of set pixels of the image, shifted back by the margin (the
// image's top left pixel is (-margin, -margin)).
std::vector<QRect> Runs(const QImage& image, QPoint margin = QPoint(kMargin, kMargin)) {
  std::vector<QRect> runs;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
      // Only black and white are painted, so the red channel alone tells a set pixel.
      if (qRed(row[x]) == 0) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < image.width() && qRed(row[x]) != 0) ++x;
      // x is now one past the run: columns 5 to 8 of row 4, with margin 2, give QRect(3, 2, 4, 1).
      runs.emplace_back(from - margin.x(), y - margin.y(), x - from, 1);
    }
  }
  return runs;
}

}  // namespace

EllipseStamp MakeEllipseStamp(int w, int h) {
  QPainterPath path;
  // The curve runs through the centres of the outermost pixels: w = 10 spans 2.5 to 11.5, and the
  // box is columns 2 to 11.
  path.addEllipse(QRectF(kMargin + 0.5, kMargin + 0.5, w - 1, h - 1));
  QImage image(w + 2 * kMargin, h + 2 * kMargin, QImage::Format_RGB32);
  EllipseStamp stamp;
  for (bool fill : {true, false}) {
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (fill) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(Qt::white);
    } else {
      QPen pen(Qt::white);
      pen.setWidth(0);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
    }
    painter.drawPath(path);
    painter.end();
    (fill ? stamp.fill : stamp.outline) = Runs(image);
  }
  return stamp;
}

std::vector<QRect> MakeStrokeStamp(const QPainterPath& path, int w, int h) {
  // Room for all of the path (a lead-in may start outside the box).
  const QRect room = path.controlPointRect().toAlignedRect().united(QRect(0, 0, w, h)).adjusted(-kMargin, -kMargin,
                                                                                                 kMargin, kMargin);
  QImage image(room.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::white);
  pen.setWidth(0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path.translated(-room.left(), -room.top()));
  painter.end();
  // Column 0 of the image is room.left(), so the margin is its negation: a left of -5 gives margin
  // 5.
  return Runs(image, -room.topLeft());
}

}  // namespace plat
