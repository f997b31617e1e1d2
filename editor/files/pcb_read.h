// The design open command's view fit: after a load the view shows all data
// with a margin of 5 per cent.
#pragma once
#include <cstdint>

struct DesignFit {
  int32_t cx, cy;  // centre
  int32_t w, h;    // the area's size, design units
  double zoom;
};

// The fit of the data's extent in a view whose visible size at zoom 1 is
// viewW x viewH: the zoom fitting 1.05 times the extent (the height's when
// both fit alike) and the view's area at that zoom about the extent's centre.
// False for an extent of no width or height (nothing is fitted).
bool DesignFitArea(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy, int32_t viewW, int32_t viewH,
                   DesignFit* out);
