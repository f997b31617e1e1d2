// The bars' owner-drawn button look.
#include "editor/shell/bar_button.h"

#include <QPainter>
#include <QPalette>

#include "platform/bevel_painter.h"

namespace {

// The map window's icon: a board outline with a view frame inside.
void DrawMapIcon(QPainter& p, QPoint at) {
  p.setPen(QColor(0, 96, 0));
  p.setBrush(QColor(0, 160, 0));
  // drawRect adds the one-pixel outline to the size, so this covers 15 by 12 pixels and the frame
  // inside 7 by 5.
  p.drawRect(QRect(at + QPoint(1, 2), QSize(14, 11)));
  p.setBrush(Qt::NoBrush);
  p.setPen(QColor(255, 255, 0));
  p.drawRect(QRect(at + QPoint(4, 5), QSize(6, 4)));
}

}  // namespace

void DrawBarFace(QPainter& p, const QRect& r, const QPalette& pal, bool pressed) {
  const QColor face = pal.color(QPalette::Button), shadow = pal.color(QPalette::Dark);
  const QColor frame = pal.color(QPalette::WindowText), white = Qt::white;
  p.fillRect(r, face);
  // One pixel inside r, so the second frame nests in the first instead of covering it.
  const QRect inner = r.adjusted(1, 1, -1, -1);
  if (pressed) {
    plat::DrawBevelFrame(p, r, frame, white);
    plat::DrawBevelFrame(p, inner, shadow, face);
  } else {
    plat::DrawBevelFrame(p, r, white, frame);
    plat::DrawBevelFrame(p, inner, face, shadow);
  }
}

BarButton::BarButton(int id, const QString& text, QWidget* parent, Content content)
    : QPushButton(text, parent), content_(content) {
  // The object name is the id in decimal, so a button can be looked up by its id.
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::NoFocus);
  if (content == MAP_ICON) pressedShift_ = 2;
}

void BarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  // A checked toggle is drawn like a held button and so stays sunk after the mouse is released.
  const bool pressed = isDown() || isChecked();
  const QRect r = rect();
  DrawBarFace(p, r, pal, pressed);
  // Raised content is already moved by 1, so a pressedShift_ of 1 shows no movement and 2 moves it
  // one pixel.
  const int shift = pressed ? pressedShift_ : 1;
  const QRect content = r.translated(shift, shift);
  if (content_ == MAP_ICON) {
    DrawMapIcon(p, content.topLeft());
    return;
  }
  // A QColor that was not set is invalid; the button face then stays visible behind the text.
  if (back_.isValid()) p.fillRect(content.adjusted(2, 2, -3, -3), back_);
  // Disabled wins over the colour callback.
  p.setPen(!isEnabled() ? pal.color(QPalette::Disabled, QPalette::ButtonText)
                        : colour_ ? colour_() : pal.color(QPalette::ButtonText));
  p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text());
}
