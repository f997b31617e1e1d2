// One-pixel lines, points and filled runs written straight into a 32-bit
// image, with the pixels Qt's raster engine gives an aliased cosmetic pen of
// square caps (the painter context's one-pixel lines) and an aliased solid
// fill. A redraw draws tens of thousands of short segments: through the
// painter each costs a stroker set-up and span blending that take longer
// than setting its few pixels.
#pragma once
#include <QLine>
#include <QPoint>
#include <QRect>

#include <cstdint>

namespace plat {

struct RasterTarget {
  uint32_t* bits = nullptr;
  int stride = 0;          // pixels a row
  int width = 0, height = 0;
  QRect clip;              // pixels that may change (within the image)
  int rop = 0;             // R2_COPYPEN, R2_MERGEPEN or R2_XORPEN
  uint32_t colour = 0;     // 0xFFRRGGBB
};

// Whether the raster operation is one RasterTarget writes.
bool RasterRopKnown(int rop);
// A line of every pixel from a to b, both ends drawn.
void RasterLine(const RasterTarget& t, QPoint a, QPoint b);
void RasterPoint(const RasterTarget& t, QPoint p);
void RasterFill(const RasterTarget& t, const QRect& r);

}  // namespace plat
