// The logical-net display panel's net name.
#include "editor/nets/net_disp_panel.h"

#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/status_bar.h"

namespace {
// Keeps the net name last set and draws the same text on the view's top line, so a later read
// needs no open design.
std::string g_field;  // field 1729
}  // namespace

void NetDispPanel_SetNetName(int32_t netNo) {
  if (netNo < 1) {
    g_field.clear();
    VIEW_DrawTopLine(0, "");
    return;
  }
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  // Zeroed first, so the name is empty if the lookup writes nothing.
  char text[256] = {};
  SigLin_GetNetNo2NetName(ctx, netNo, text);
  if (ctx) DDM_Close(ctx);
  g_field = text;
  VIEW_DrawTopLine(1, text);
}

std::string NetDispPanel_NetName() { return g_field; }
