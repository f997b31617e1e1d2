// The pixels of a small ellipse as the painter context fills and outlines
// it, worked out once per size: pads are drawn by the thousand at a few
// sizes, and rasterising each one's curves costs far more than filling its
// rows.
#pragma once
#include <QPainterPath>
#include <QRect>

#include <vector>

namespace plat {

// Runs of one row each, relative to the top left pixel of the ellipse's box
// (right and bottom edges excluded).
struct EllipseStamp {
  std::vector<QRect> fill;     // what the brush fills
  std::vector<QRect> outline;  // what a one-pixel pen draws
};

// The stamp of a box of w x h pixels: the same path, fill and pen the
// context draws with, on a scratch image (a shift by whole pixels does not
// change which pixels a shape covers).
EllipseStamp MakeEllipseStamp(int w, int h);

// The pixels a one-pixel solid pen strokes along a device path about the
// box [0, w) x [0, h) (a lead-in may reach outside it), as runs relative to
// (0, 0): the thin circles of small holes and pads are stroked by the
// thousand.
std::vector<QRect> MakeStrokeStamp(const QPainterPath& path, int w, int h);

}  // namespace plat
