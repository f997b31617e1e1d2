/*
 * Draws a one-pixel frame as two pairs of lines; the bottom and right pair comes second, so it
 * takes the two corners both colours share.
 */
#include "platform/bevel_painter.h"

namespace plat {

void DrawBevelFrame(QPainter& p, const QRect& r, const QColor& top_left, const QColor& bottom_right) {
  if (top_left.alpha() != 0) {
    p.setPen(top_left);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
  }
  if (bottom_right.alpha() != 0) {
    p.setPen(bottom_right);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
}

}  // namespace plat
