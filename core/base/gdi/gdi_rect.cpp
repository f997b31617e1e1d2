// Solid fills and 3-D frames drawn through the platform's device context.
//
// The fill is an opaque text output with an empty text: the cheapest solid
// fill a device context offers, and the one the frame's edge extents assume
// (an opaque rectangle is normalised, so the negative extents of the right and
// bottom edges fill the pixel column and row just inside x + width, y + height).
#include "core/base/gdi/gdi_rect.h"

bool FillSolidRect(plat::Dc* dc, int x, int y, int width, int height, plat::ColorRef color) {
  dc->SetBkColor(color);
  const plat::Rect r{x, y, x + width, y + height};
  return dc->ExtTextOut(0, 0, plat::ETO_OPAQUE, &r, "");
}

bool Draw3dRect(plat::Dc* dc, int x, int y, int width, int height, plat::ColorRef top_left,
                plat::ColorRef bottom_right) {
  FillSolidRect(dc, x, y, width - 1, 1, top_left);
  FillSolidRect(dc, x, y, 1, height - 1, top_left);
  FillSolidRect(dc, x + width, y, -1, height, bottom_right);
  return FillSolidRect(dc, x, y + height, width, -1, bottom_right);
}
