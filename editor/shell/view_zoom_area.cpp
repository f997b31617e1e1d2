// Zooming the drawing view onto a box with a margin.
#include "editor/shell/view_zoom_area.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/geometry/coordinates.h"
#include "editor/shell/view_area.h"

int ViewZoomToArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double margin, int push) {
  // Working in double keeps x1 + x2 and x2 - x1 from overflowing. A side from 0 to 100 with margin
  // 1.2 has centre 50 and half size 60: -10 to 110.
  const double cx = (double(x1) + x2) / 2.0, cy = (double(y1) + y2) / 2.0;
  const double hw = std::abs(double(x2) - x1) * margin / 2.0, hh = std::abs(double(y2) - y1) * margin / 2.0;
  VIEW_ZoomArea(dtol(cx - hw), dtol(cy + hh), dtol(cx + hw), dtol(cy - hh), push);
  return 1;
}
