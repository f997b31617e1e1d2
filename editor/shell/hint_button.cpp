// The hint button's drawing: face, frame, a raised or pressed bevel, and the
// letter one pixel further in when pressed.
#include "editor/shell/hint_button.h"

#include <QPainter>

HintButton::HintButton(QWidget* parent) : QPushButton(parent) {
  setText("H");
  setFixedSize(20, 20);
}

void HintButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect r = rect();
  const QColor face = pal.color(QPalette::Button), frame = pal.color(QPalette::WindowText);
  const QColor shadow = pal.color(QPalette::Dark), white(Qt::white);
  p.fillRect(r, face);
  const bool down = isDown();
  // Two one-pixel bevels: (top-left, bottom-right) colours outer then inner.
  auto bevel = [&](const QRect& b, const QColor& tl, const QColor& br) {
    p.setPen(tl);
    p.drawLine(b.topLeft(), b.topRight());
    p.drawLine(b.topLeft(), b.bottomLeft());
    p.setPen(br);
    p.drawLine(b.bottomLeft(), b.bottomRight());
    p.drawLine(b.topRight(), b.bottomRight());
  };
  const QRect outer = r.adjusted(0, 0, -1, -1), inner = r.adjusted(1, 1, -2, -2);
  if (down) {
    bevel(outer, frame, white);
    bevel(inner, shadow, face);
  } else {
    bevel(outer, white, frame);
    bevel(inner, face, shadow);
  }
  QRect text = r.adjusted(2, 0, 0, 0);
  if (down) text.translate(1, 1);
  p.setPen(QColor(255, 255, 0));
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, "H");
  if (hasFocus()) {
    p.setPen(Qt::DotLine);
    p.drawRect(r.adjusted(3, 3, -4, -4));
  }
}
