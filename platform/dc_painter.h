// Device contexts that draw with Qt: PainterDc over any QPainter (a widget
// being painted), ImageDc over an image it owns (a view's backing image, tests).
// The one platform header that shows Qt types (QPainter, QImage, QColor): plat
// does not pass Qt on, so whoever includes it links Qt6::Gui itself.
#pragma once
#include <QImage>
#include <QPainter>

#include "platform/dc.h"

namespace plat {

// The Qt colour of a colour word (palette indices resolve once palettes exist;
// until then they draw black).
QColor ToQColor(ColorRef color);

class PainterDc : public Dc {
 public:
  // The painter stays the caller's and must outlive this context.
  explicit PainterDc(QPainter* painter);

  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool LineTo(int x, int y) override;
  int DrawText(std::string_view utf8, const Rect& rect, unsigned format) override;

 protected:
  PainterDc() = default;
  void SetPainter(QPainter* painter);

 private:
  void Fill(const Rect& normalized, ColorRef color);
  QPainter* painter_ = nullptr;
};

// A context drawing into its own image (32-bit RGB), initially filled white.
class ImageDc : public PainterDc {
 public:
  ImageDc(int width, int height);
  ~ImageDc() override;
  // The image as drawn so far.
  const QImage& Image();
  // The colour word at a pixel.
  ColorRef PixelAt(int x, int y);

 private:
  QImage image_;
  QPainter painter_;
};

}  // namespace plat
