// Repainting a design rectangle of the drawing view.
#include "core/display/sig_display_update.h"

#include <algorithm>

#include "core/base/view/view_port.h"

int DDM_Sig_DispUpdate(plat::Hwnd window, DisplaySC* sc, DspRect rect, int erase) {
  if (!sc || !sc->dc) return 0;
  const DspRect d = DSP_LRtoDRz(sc, rect);
  const plat::Point a = sc->dc->LPtoDP(plat::Point{d.x1, d.y1}), b = sc->dc->LPtoDP(plat::Point{d.x2, d.y2});
  // A pixel more on each side; right and bottom lie outside the rectangle.
  const plat::Rect r{std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2};
  return VPT_Invalidate(window, &r, erase != 0) ? 1 : 0;
}
