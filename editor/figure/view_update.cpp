#include "editor/figure/view_update.h"

#include "core/display/sig_display_update.h"

void FigInvalidateRect(plat::Hwnd view, const MinMaxRect& r) {
  DisplaySC* sc = view ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return;
  // The display rectangle holds the larger y on top.
  DDM_Sig_DispUpdate(view, sc, DspRect{r.minx, r.maxy, r.maxx, r.miny}, 1);
  DSP_ReleaseSC(view, sc);
}
