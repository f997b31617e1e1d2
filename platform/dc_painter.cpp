// The Qt back end of the device context.
//
// NOTES ON THE DESIGN
// (1) Painting is aliased, so a rectangle of whole pixels fills exactly those
//     pixels, as GDI does.
// (2) GDI leaves out the last pixel of a line. Qt draws it, so a line is drawn
//     to the point one step before its end along its longer axis; the pixels
//     in between are Qt's own choice and may differ from GDI's by one pixel
//     on slanted lines.
#include "platform/dc_painter.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace plat {

QColor ToQColor(ColorRef color) {
  if ((color >> 24) != 0) return QColor(0, 0, 0);
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

PainterDc::PainterDc(QPainter* painter) { SetPainter(painter); }

void PainterDc::SetPainter(QPainter* painter) {
  painter_ = painter;
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterDc::Fill(const Rect& r, ColorRef color) {
  if (r.right > r.left && r.bottom > r.top)
    painter_->fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ToQColor(color));
}

bool PainterDc::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) {
  if ((options & ETO_OPAQUE) && rect) Fill(Normalized(*rect), state_.bk_color);
  if (utf8.empty()) return true;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QFontMetrics fm(painter_->font());
  painter_->save();
  if ((options & ETO_CLIPPED) && rect) {
    Rect c = Normalized(*rect);
    painter_->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
  }
  if (state_.bk_mode == OPAQUE && !(options & ETO_OPAQUE))
    painter_->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(state_.bk_color));
  painter_->setPen(ToQColor(state_.text_color));
  painter_->drawText(QPoint(x, y + fm.ascent()), text);
  painter_->restore();
  return true;
}

bool PainterDc::Rectangle(int left, int top, int right, int bottom) {
  Rect r = Normalized(Rect{left, top, right, bottom});
  if (state_.pen.null) {
    if (!state_.brush.null) Fill(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, state_.brush.color);
    return true;
  }
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return true;
  if (!state_.brush.null) Fill(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, state_.brush.color);
  // The outline lies on the rectangle's outermost pixels.
  const ColorRef pen = state_.pen.color;
  Fill(Rect{r.left, r.top, r.right, r.top + 1}, pen);
  Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, pen);
  Fill(Rect{r.left, r.top, r.left + 1, r.bottom}, pen);
  Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, pen);
  return true;
}

bool PainterDc::LineTo(int x, int y) {
  const int x0 = state_.x, y0 = state_.y;
  state_.x = x;
  state_.y = y;
  if (state_.pen.null || (x == x0 && y == y0)) return true;
  const int dx = x - x0, dy = y - y0;
  const int n = std::max(std::abs(dx), std::abs(dy));
  // The last pixel drawn: one step before the end along the longer axis.
  auto back = [n](int from, int d) {
    long num = static_cast<long>(d) * (n - 1);
    long q = (2 * num + (num >= 0 ? n : -n)) / (2L * n);  // rounded to nearest
    return from + static_cast<int>(q);
  };
  const int x1 = back(x0, dx), y1 = back(y0, dy);
  QPen pen(ToQColor(state_.pen.color));
  pen.setWidth(0);
  painter_->setPen(pen);
  if (x1 == x0 && y1 == y0)
    painter_->drawPoint(x0, y0);
  else
    painter_->drawLine(x0, y0, x1, y1);
  return true;
}

int PainterDc::DrawText(std::string_view utf8, const Rect& rect, unsigned format) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  int flags = 0;
  flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE)
    flags |= Qt::TextSingleLine | ((format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
  else
    flags |= Qt::AlignTop | Qt::TextWordWrap;
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  Rect r = Normalized(rect);
  QRect box(r.left, r.top, r.right - r.left, r.bottom - r.top);
  QRect used = painter_->boundingRect(box, flags, text);
  painter_->save();
  if (!(format & DT_NOCLIP)) painter_->setClipRect(box);
  if (state_.bk_mode == OPAQUE) painter_->fillRect(used, ToQColor(state_.bk_color));
  painter_->setPen(ToQColor(state_.text_color));
  painter_->drawText(box, flags, text);
  painter_->restore();
  return used.height();
}

ImageDc::ImageDc(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  painter_.begin(&image_);
  SetPainter(&painter_);
}

ImageDc::~ImageDc() { painter_.end(); }

const QImage& ImageDc::Image() {
  // The raster engine draws straight into the image; nothing is pending.
  return image_;
}

ColorRef ImageDc::PixelAt(int x, int y) {
  QRgb p = image_.pixel(x, y);
  return Rgb(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

}  // namespace plat
