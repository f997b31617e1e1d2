// The attribute bar's toggles.
#include "editor/shell/atr_bar.h"

#include <cstdio>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

// Turns clicks on the attribute bar into changes of the environment table, new button states and
// posted commands. For a display toggle, ATRBAR_OnCommand changes the matching field and then
// repaints the view, forwards the click to the main window, or does both. Output to the buttons
// goes through g_ops, which is null until ATRBAR_SetOps has run; until then it is dropped.
AtrBarOps* g_ops = nullptr;

void Post(int id, int code, intptr_t control) {
  // The id takes the low 16 bits and the code the high 16: id 194 with code 1 becomes 0x000100C2.
  if (MainWindowOps* m = MAIN_Ops()) m->PostCommand(static_cast<uint32_t>(id & 0xFFFF) | static_cast<uint32_t>(code) << 16, control);
}
void Repaint() { VIEW_Invalidate(nullptr, 1, 1); }
void Check(int id, bool on) {
  if (g_ops) g_ops->SetChecked(id, on);
}
void Caption(int id, const std::string& text) {
  if (g_ops) g_ops->SetCaption(id, text);
}
// Any non-zero value counts as on and turns to 0. The new state is stored and also returned.
int32_t Toggle(int32_t& field) { return field = field ? 0 : 1; }

}  // namespace

void ATRBAR_SetOps(AtrBarOps* ops) { g_ops = ops; }
void ATRBAR_SetCheck(int id, bool on) { Check(id, on); }
void ATRBAR_Enable(int id, bool on) {
  if (g_ops) g_ops->Enable(id, on);
}

void ATRBAR_OnCommand(int id, int code, intptr_t control) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  // Without an environment there is nothing to toggle, so the click is only passed on.
  if (!env) {
    Post(id, code, control);
    return;
  }
  switch (id) {
    case ATRBAR_ORIGIN:
      ENV_SetGentenVisible(env, !ENV_GetGentenVisible(env));
      Repaint();
      return;
    case ATRBAR_GRID:
      ENV_SetGridVisible(env, !ENV_GetGridVisible(env));
      Repaint();
      return;
    case ATRBAR_ASSIGN:
      ENV_SetAssignDisp(env, !ENV_GetAssignDisp(env));
      Post(id, code, control);
      return;
    case ATRBAR_PIN:
      if (ENV_GetPinNameDisp(env)) {
        ENV_SetPinNameDisp(env, 0);
        // Switching the names off also sends a DIN_ANS_MENU answer; switching them on only sets
        // the flag.
        DIN_Answer(DIN_ANS_MENU, 0, nullptr);
      } else {
        ENV_SetPinNameDisp(env, 1);
      }
      Post(id, code, control);
      return;
    case ATRBAR_RATS:
      ENV_SetRatsDisp(env, !ENV_GetRatsDisp(env));
      Post(id, code, control);
      return;
    case ATRBAR_CONTRAST: {
      const int32_t on = Toggle(env->contrast);
      if (MainWndState* st = MAIN_GetState()) {
        // The main window's record holds a second copy of the switch, which must change together
        // with env->contrast.
        st->panels.contrastCopy = on;
        // The routing panels carry the same switch.
        for (int n = 29; n <= 32; ++n)
          if (plat::Hwnd panel = PANEL_Window(st, n); panel && MAIN_Ops()) MAIN_Ops()->SetPanelCheck(panel, 1395, on);
      }
      Caption(id, EDT_LoadString(EDS_ATR_CONTRAST_ON));
      Check(id, on);
      Repaint();
      return;
    }
    case ATRBAR_FILL: {
      const int32_t on = Toggle(env->figFill);
      Caption(id, EDT_LoadString(on ? EDS_ATR_FILL_ON : EDS_ATR_FILL_OFF));
      Check(id, on);
      Repaint();
      return;
    }
    case ATRBAR_NET_COLOUR:
      // Bit 0 alone is the switch; the XOR keeps the other bits of the word.
      env->netColourBits ^= 1u;
      Check(id, env->netColourBits & 1u);
      Repaint();
      return;
    case ATRBAR_LENGTH:
      Check(id, Toggle(env->equalLength));
      Repaint();
      Post(id, code, control);
      return;
    case ATRBAR_BOARD:
      // Set, not toggled: a further click leaves it at 1.
      env->bulletin = 1;
      Check(id, true);
      Repaint();
      Post(id, code, control);
      return;
    case ATRBAR_VIA:
      // The toggle cannot be released: a click that unchecks it is undone.
      if (g_ops && !g_ops->IsChecked(id)) g_ops->SetChecked(id, true);
      else if (code == 0) Post(id, code, control);
      return;
    case MENU_SIZE_TABLE:
    case MENU_INPUT_GRID_SETTING:
    case MENU_LINE_TABLE:
    case MENU_VIA_TABLE:
      // Other notification codes of these four buttons are dropped here, while the default branch
      // forwards whatever code it gets.
      if (code == 0) Post(id, code, control);
      return;
    default:
      Post(id, code, control);
  }
}

std::string ATRBAR_CursorText(int32_t x, int32_t y) {
  char text[64];
  std::snprintf(text, sizeof text, "%8.3lf %8.3lf", x / kUnitsPerMm, y / kUnitsPerMm);
  return text;
}

void ATRBAR_ShowCursorXY(int32_t x, int32_t y) {
  const std::string text = ATRBAR_CursorText(x, y);
  // The lambda refers to the local text, so it has to run before this function returns.
  plat::CallOnUiThread([&] { Caption(ATRBAR_CURSOR, text); });
}

void ATRBAR_ShowToggles() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env || !g_ops) return;
  Check(ATRBAR_ORIGIN, ENV_GetGentenVisible(env));
  Check(ATRBAR_GRID, ENV_GetGridVisible(env));
  Check(ATRBAR_RATS, ENV_GetRatsDisp(env));
  Check(ATRBAR_ASSIGN, ENV_GetAssignDisp(env));
  Check(ATRBAR_PIN, ENV_GetPinNameDisp(env));
}

void ATRBAR_ShowBoardOpen(bool open) {
  plat::CallOnUiThread([open] {
    Check(ATRBAR_BOARD, open);
    if (g_ops) g_ops->Enable(ATRBAR_BOARD, !open);
  });
}
