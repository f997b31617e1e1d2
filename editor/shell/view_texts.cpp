// Texts written straight over the drawing view: the tip beside the cursor
// and the line at the top left. Both draw into the view's backing image on
// the calling thread.
#include <string>

#include "core/base/view/view_port.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_widget.h"
#include "platform/sjis.h"

namespace {

constexpr plat::ColorRef kTipBack = plat::Rgb(240, 220, 220);
constexpr plat::ColorRef kTopLineBack = plat::Rgb(240, 220, 180);
constexpr plat::Rect kTopLineArea{0, 0, 800, 30};

bool TipSwitchOn() {
  const EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env && env->netNameGamenDisp != 0;
}

// The text as drawn: cut to the scratch size at a character boundary.
std::string Bounded(const char* text) {
  char scratch[kTipTextBytes];
  SBAR_CopyBounded(scratch, sizeof scratch, text);
  return plat::FromSjis(scratch);
}

void DrawAt(ViewPort* port, int x, int y, plat::ColorRef back, const std::string& utf8, int* char_width) {
  plat::Dc* dc = port->AcquireDc();
  if (!dc) return;
  dc->SetBkMode(plat::OPAQUE);
  dc->SetBkColor(back);
  int line = 0;
  dc->GetTextMetrics(char_width, &line);
  dc->ExtTextOut(x, y, 0, nullptr, utf8);
  port->ReleaseDc(dc);
}

}  // namespace

plat::Rect VIEW_DrawTipText(int erase, const char* text, plat::Rect rect, int gated) {
  if (gated == 1 && !TipSwitchOn()) return rect;
  ViewPort* port = VPT_Find(VIEW_GetHwnd());
  const ViewWndState* st = VIEW_GetState();
  if (!port || !st) return rect;
  if (erase) {
    port->Invalidate(&rect, true);
    return rect;
  }
  const std::string utf8 = Bounded(text);
  const int px = st->crossHairX, py = st->crossHairY;
  const plat::Rect near{px, py, px + 100, py + 50};
  port->Invalidate(&near, true);
  int cw = 8;
  DrawAt(port, px, py - 50, kTipBack, utf8, &cw);
  const int length = static_cast<int>(plat::ToSjis(utf8).size());
  return {px, py - 50, px + (length + 1) * cw, py + 50};
}

int VIEW_DrawTopLine(int show, const char* text) {
  if (!TipSwitchOn()) return 0;
  ViewPort* port = VPT_Find(VIEW_GetHwnd());
  if (!port) return 1;
  port->Invalidate(&kTopLineArea, true);
  if (show) {
    int cw = 0;
    DrawAt(port, 0, 0, kTopLineBack, Bounded(text), &cw);
  }
  return 1;
}
