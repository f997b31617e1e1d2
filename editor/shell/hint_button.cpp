// The hint button's drawing: face, frame, a raised or pressed bevel, and the
// letter one pixel further in when pressed.
#include "editor/shell/hint_button.h"

#include <QPainter>

#include "platform/bevel_painter.h"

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
  // Two bevels, outer then inner, raised or pressed.
  const QRect outer = r.adjusted(0, 0, -1, -1), inner = r.adjusted(1, 1, -2, -2);
  if (down) {
    plat::DrawBevelFrame(p, outer, frame, white);
    plat::DrawBevelFrame(p, inner, shadow, face);
  } else {
    plat::DrawBevelFrame(p, outer, white, frame);
    plat::DrawBevelFrame(p, inner, face, shadow);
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
