// The page tiling of print_passes.h.
#pragma once
#include <algorithm>
#include <cmath>

#include "core/base/geometry/coordinates.h"

// Cuts the print area into pages of pageWidth / z by pageHeight / z, with y falling down a column:
// at zoom 2, a pageWidth of 1000 and an area from 0 to 1200 in three columns give right edges 500,
// 1000 and 1200.
template <typename F>
int32_t DDM_ForPrintPages(const PrintSetup& s, double z, F&& f) {
  // Negated so that a NaN zoom also gives 0 pages.
  if (!(z > 0.0)) return 0;
  int32_t number = 0;
  double left = s.areaLeft;
  for (int32_t c = 0; c < s.columns; ++c) {
    const int32_t right = std::min<int32_t>(static_cast<int32_t>(std::trunc(left + s.pageWidth / z)), s.areaRight);
    int32_t top = s.areaTop;
    for (int32_t r = 0; r < s.rows; ++r) {
      const int32_t bottom = std::max<int32_t>(static_cast<int32_t>(std::trunc(top - s.pageHeight / z)), s.areaBottom);
      const auto l = static_cast<int32_t>(left);
      const PrintPageRect page{DspRect{l, top, right, bottom},
                               FmtXY{dtol((double(l) + right) / 2), dtol((double(top) + bottom) / 2)}};
      if (!f(++number, page)) return number;
      top = bottom;
    }
    left = right;
  }
  return number;
}
