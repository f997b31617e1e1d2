// The bars' owner-drawn button look.
#include "editor/shell/bar_button.h"

#include <QPainter>
#include <QPalette>

namespace {

void Frame(QPainter& p, QRect r, QColor top_left, QColor bottom_right) {
  p.setPen(top_left);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottom_right);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// The map window's icon: a board outline with a view frame inside.
void DrawMapIcon(QPainter& p, QPoint at) {
  p.setPen(QColor(0, 96, 0));
  p.setBrush(QColor(0, 160, 0));
  p.drawRect(QRect(at + QPoint(1, 2), QSize(14, 11)));
  p.setBrush(Qt::NoBrush);
  p.setPen(QColor(255, 255, 0));
  p.drawRect(QRect(at + QPoint(4, 5), QSize(6, 4)));
}

}  // namespace

BarButton::BarButton(int id, const QString& text, QWidget* parent, Content content)
    : QPushButton(text, parent), content_(content) {
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::NoFocus);
  if (content == MAP_ICON) pressedShift_ = 2;
}

void BarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QColor face = pal.color(QPalette::Button), shadow = pal.color(QPalette::Dark);
  const QColor frame = pal.color(QPalette::WindowText), white = Qt::white;
  const bool pressed = isDown() || isChecked();
  QRect r = rect();
  p.fillRect(r, face);
  if (pressed) {
    Frame(p, r, frame, white);
    Frame(p, r.adjusted(1, 1, -1, -1), shadow, face);
  } else {
    Frame(p, r, white, frame);
    Frame(p, r.adjusted(1, 1, -1, -1), face, shadow);
  }
  const int shift = pressed ? pressedShift_ : 1;
  const QRect content = r.translated(shift, shift);
  if (content_ == MAP_ICON) {
    DrawMapIcon(p, content.topLeft());
    return;
  }
  if (back_.isValid()) p.fillRect(content.adjusted(2, 2, -3, -3), back_);
  p.setPen(!isEnabled() ? pal.color(QPalette::Disabled, QPalette::ButtonText)
                        : colour_ ? colour_() : pal.color(QPalette::ButtonText));
  p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text());
}
