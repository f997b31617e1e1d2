// Owner-drawn keys of the keyboard box.
#include "keyin/key_button.h"

#include <QPainter>

#include "keyin/key_ids.h"
#include "platform/bevel_painter.h"

namespace quillet {

// Ids not named here, letters and digits among them, get the 20 by 20 default.
QSize KeySize(int id) {
  switch (id) {
    case kIdSort1: case kIdChoose1: case kIdSort2: case kIdChoose2:
    case kIdDel: case kIdBs: case kIdAc: case kIdPeriod1: case kIdNumUp:
      return {30, 20};
    case kIdPeriod2: return {20, 30};
    case kIdEnter: return {40, 40};
    case kIdClose: case kIdEsc: return {40, 20};
    default: return {20, 20};
  }
}

KeyButton::KeyButton(int id, QWidget* parent) : QAbstractButton(parent), id_(id) {
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::NoFocus);  // the focus stays in the edit line
  resize(KeySize(id));
}

void KeyButton::SetFace(const QString& caption, bool alternate) {
  if (caption == text() && alternate == alternate_) return;
  setText(caption);
  alternate_ = alternate;
  // setText does nothing when the caption is unchanged, so a change of face alone needs this
  // repaint.
  update();
}

QSize KeyButton::sizeHint() const { return KeySize(id_); }

void KeyButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  QRect r = rect();
  bool down = isDown();
  QColor face = alternate_ ? pal.color(QPalette::Dark) : pal.color(QPalette::Button);
  p.fillRect(r, face);
  QColor light = Qt::white, shadow = pal.color(QPalette::Dark), frame = Qt::black;
  // Swapping the two colours turns the raised frame into a sunken one.
  if (down) std::swap(light, frame);
  // Outer frame: light top-left, window-frame bottom-right; inner shadow line.
  plat::DrawBevelFrame(p, r, light, frame);
  // Only one side of the inner line is drawn: bottom-right when up, top-left when pressed.
  const QRect inner = r.adjusted(1, 1, -1, -1);
  if (down) plat::DrawBevelFrame(p, inner, shadow, Qt::transparent);
  else plat::DrawBevelFrame(p, inner, Qt::transparent, shadow);
  // Caption: the largest pixel size (12 down to 6) that fits the key.
  QFont f = font();
  int px = 12;
  // A key 30 wide leaves 26 pixels for text. Size 6 is taken unmeasured if 7 is still too wide.
  for (; px > 6; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance(text()) <= r.width() - 4) break;
  }
  f.setPixelSize(px);
  p.setFont(f);
  // Disabled is tested first, so a disabled key never gets the white ink.
  QColor ink = !isEnabled() ? pal.color(QPalette::Disabled, QPalette::ButtonText)
               : alternate_ ? Qt::white
                            : pal.color(QPalette::ButtonText);
  p.setPen(ink);
  // On a 20 by 20 key this covers pixels 1 to 17, and 2 to 18 once pressed, clear of the outer
  // frame at 19.
  QRect content = r.adjusted(1, 1, -2, -2);
  if (down) content.translate(1, 1);
  p.drawText(content, Qt::AlignCenter, text());
}

}  // namespace quillet
