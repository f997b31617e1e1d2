// Text of a selected font at logical places (the header line of printed
// pages).
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "platform/dc_font.h"
#include "platform/dc_painter.h"

namespace plat {

// With neither face nor height selected, the painter's own font comes back without the weight and
// style flags. A height of -200 at a scaleY of 0.1 gives 20 pixels.
QFont PainterDc::TextFont() {
  const LogFont& f = state_.font;
  QFont font = Painter()->font();
  if (f.face.empty() && f.height == 0) return font;
  if (!f.face.empty()) font.setFamily(QString::fromStdString(FontFamilyFor(f.face)));
  // Heights are logical: a cell height is taken as the characters' height.
  if (f.height != 0) font.setPixelSize(std::max(1, int(std::lround(std::abs(f.height * state_.scaleY)))));
  font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  return font;
}

bool PainterDc::TextOut(int x, int y, std::string_view utf8) {
  if (utf8.empty()) return true;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const QFont font = TextFont();
  const QFontMetrics fm(font);
  const QPointF at = Dev(x, y);
  QPainter* p = Painter();
  // TextFont starts from the painter's font, so one left set here would leak into later text.
  p->save();
  p->setFont(font);
  if (state_.bk_mode == OPAQUE)
    p->fillRect(QRectF(at.x(), at.y(), fm.horizontalAdvance(text), fm.height()), ToQColor(Resolve(state_.bk_color)));
  p->setPen(ToQColor(Resolve(state_.text_color)));
  // Qt places text by its baseline while y is the top of the line, hence the ascent.
  p->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
  p->restore();
  return true;
}

// Measures in device pixels and divides by the scale: 50 pixels at a scaleX of 0.1 are 500 logical
// units. The absolute value keeps sizes positive on a flipped axis.
bool PainterDc::GetTextExtentPoint32(std::string_view utf8, int* width, int* height) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const QFontMetrics fm(TextFont());
  *width = int(std::lround(fm.horizontalAdvance(text) / std::abs(state_.scaleX)));
  *height = int(std::lround(fm.height() / std::abs(state_.scaleY)));
  return true;
}

}  // namespace plat
