// The registered panel windows, and the calls that reach a panel's window
// from the command thread.
//
// NOTES ON THE DESIGN
// (1) Work posted to the UI thread finds its panel again when it runs: a
//     window handle is used only while it is still in a panel slot, since
//     the panels are re-made after every design load.
#include <functional>
#include <map>

#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "platform/ui_thread.h"

namespace {

std::map<int, PanelWindowDef>& Registry() {
  static std::map<int, PanelWindowDef> defs;
  return defs;
}

bool IsPanelWindow(const MainWndState* st, plat::Hwnd w) {
  if (!st || !w) return false;
  for (plat::Hwnd slot : st->panels.panelSlots)
    if (slot == w) return true;
  return false;
}

void OnUiThread(std::function<void()> work) {
  if (plat::IsUiThread())
    work();
  else
    plat::PostToUiThread(std::move(work));
}

}  // namespace

void PANEL_RegisterWindow(int templateId, const PanelWindowDef& def) { Registry()[templateId] = def; }

void PANEL_UnregisterWindow(int templateId) { Registry().erase(templateId); }

const PanelWindowDef* PANEL_WindowOf(int templateId) {
  auto it = Registry().find(templateId);
  return it == Registry().end() ? nullptr : &it->second;
}

void PANEL_Refresh(int n) {
  OnUiThread([n] {
    plat::Hwnd w = PANEL_Window(MAIN_GetState(), n);
    if (w && MAIN_Ops()) MAIN_Ops()->RefreshPanel(w);
  });
}

void PANEL_EnableControl(plat::Hwnd panel, int id, int on) {
  OnUiThread([panel, id, on] {
    if (IsPanelWindow(MAIN_GetState(), panel) && MAIN_Ops()) MAIN_Ops()->EnablePanelControl(panel, id, on != 0);
  });
}
