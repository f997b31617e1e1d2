// One-pixel bevel frames of owner-drawn buttons. Exposes Qt types: for
// window files only.
#pragma once
#include <QColor>
#include <QPainter>
#include <QRect>

namespace plat {

// Frames r: its top and left edges in top_left, its bottom and right edges in
// bottom_right (Qt::transparent leaves those edges undrawn).
void DrawBevelFrame(QPainter& p, const QRect& r, const QColor& top_left, const QColor& bottom_right);

}  // namespace plat
