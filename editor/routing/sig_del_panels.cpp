// The signal delete, ratsnest display and layer swap panels (see
// sig_del_panels.h).
//
// NOTES ON THE DESIGN
// (1) The panels run on the UI thread; the commands reach the delete
//     panel's controls through work posted there, which looks the panel's
//     window up again when it runs (the panels are re-made with every design).
// (2) The swap list is read from the design while the command thread waits;
//     the layer swap command, which shows the panel while it works, fills the
//     list itself and hands it over (LayerSwapPanel_Show).
// (3) The ratsnest display's net-name pick is answered with the chosen name
//     in the shared record; the record lives as long as the main window.
#include "editor/routing/sig_del_panels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "editor/common/panel_design.h"
#include "editor/common/net_name_dialog.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {


// Each delete-mode control: its mode and the value it answers.
struct ModeControl {
  int id;
  int32_t mode;
  // Modes 3 to 5 answer 0 like chain; only the record tells them apart.
  int answer;
};
// Both lookups, by id and by mode, stop at the first match, so ids and modes must stay unique; the
// order of the rows does not matter.
constexpr ModeControl kModeControls[] = {
    {kSigDelChain, 0, 0}, {kSigDelBox, 1, 1},   {kSigDelNet, 2, 2},     {kSigDelMode3, 3, 0},
    {kSigDelMode4, 4, 0}, {kSigDelMode5, 5, 0}, {kSigDelPolygon, 6, 6},
};
// The controls EnableModes switches.
constexpr int kModeIds[] = {kSigDelChain, kSigDelBox, kSigDelPolygon, kSigDelNet,
                            kSigDelMode3, kSigDelMode4, kSigDelMode5};
// Kept off in concurrent design.
bool SoloOnly(int id) { return id == kSigDelBox || id == kSigDelPolygon || id == kSigDelNet; }

// The data goes on as a bare pointer, so what it points to has to outlive this call.
void Answer(int value, void* data = nullptr) { DIN_Answer(DIN_ANS_PANEL, value, data); }
SigRouteSettings* S() { return SigRoute_Settings(); }
// Any non-zero value counts as on: 5 becomes 0, and 0 becomes 1.
void Toggle(int32_t& field) { SigStore(field, SigLoad(field) ? 0 : 1); }
// The check is held as an offset on top of the route mode: a value at or above kSigRouteModeDrc
// means on. Adding and subtracting the same amount brings the lower part back unchanged, which
// holds only while that part stays below kSigRouteModeDrc.
void ToggleDrc() {
  const int32_t m = SigLoad(S()->routeMode);
  SigStore(S()->routeMode, m < kSigRouteModeDrc ? m + kSigRouteModeDrc : m - kSigRouteModeDrc);
}

// The contrast switch of the panels: the record, the environment, the
// attribute bar's box and the whole view.
void ToggleContrast() {
  // The record is switched first and read back once, so the environment, the panel state and the
  // attribute bar all receive the same value. The environment and the main window state may be
  // missing; the record changes all the same.
  Toggle(S()->contrast);
  const int32_t on = SigLoad(S()->contrast);
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) env->contrast = on;
  if (MainWndState* st = MAIN_GetState()) st->panels.contrastCopy = on;
  ATRBAR_SetCheck(ATRBAR_CONTRAST, on != 0);
  VIEW_Invalidate(nullptr, 1, 1);
}

// Work on one control of panel n, on the UI thread, while the panel is there.
template <typename F>
void OnPanel(int panelNo, F f) {
  // The panel number and f are captured by value because posted work can run after the caller has
  // returned. What f itself captures must follow the same rule.
  auto work = [panelNo, f] {
    plat::Hwnd w = PANEL_Window(MAIN_GetState(), panelNo);
    if (w && MAIN_Ops()) f(MAIN_Ops(), w);
  };
  // On the UI thread the change is made before this returns; from another thread it is queued, so
  // the caller must not count on seeing it yet.
  if (plat::IsUiThread())
    work();
  else
    plat::PostToUiThread(work);
}

// Writes every mode control, so a mode from the table leaves exactly one checked and any other
// value clears them all.
void CheckDelMode(PanelControls& c, int32_t mode) {
  for (const ModeControl& m : kModeControls) c.SetCheck(m.id, m.mode == mode);
}
// This only switches controls off, so it has to come after any step that might enable them.
void KeepSoloModesOff(PanelControls& c) {
  if (!ENGENV_ConcurrentMode()) return;
  for (int id : kModeIds)
    if (SoloOnly(id)) c.Enable(id, false);
}

// The settings live in the shared record, so two panels of this class edit the same values. The
// panel number matters only for the net-name and length fields.
class SigDelPanel : public PanelProc {
 public:
  explicit SigDelPanel(int number) : number_(number) {}

  // A newly made panel starts in chain mode with rats generation on, whatever the record held.
  // Auto-scale, contrast and the route mode are kept and only displayed.
  void Create(PanelControls& c) override {
    SigStore(S()->delMode, kSigDelModeChain);
    SigStore(S()->ratsGenerate, 1);
    CheckDelMode(c, kSigDelModeChain);
    c.SetCheck(kRouteRatsGenerate, true);
    const SigRouteSettings s = SigRouteSnapshot(*S());
    c.SetCheck(kRouteAutoScale, s.autoScale != 0);
    c.SetCheck(kRouteHoldMode, (s.routeMode & kSigRouteModeHold) != 0);
    c.SetCheck(kRouteDrc, s.routeMode >= kSigRouteModeDrc);
    c.SetCheck(kRouteContrast, s.contrast != 0);
    // The ids come from enums in different headers; the casts give the braced list a single
    // element type.
    for (int id : {int(kSigDelMode3), int(kRouteHoldMode), int(kRouteContrast)}) c.Enable(id, false);
    SigPanel_ClearFields(number_);
    c.SetText(kRouteNetName, "");
    c.SetText(kRouteLength, "");
    KeepSoloModesOff(c);
  }

  // The record is read again at each showing because commands write to it too: signal delete sets
  // the mode back to chain when it begins and when it ends.
  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    const SigRouteSettings s = SigRouteSnapshot(*S());
    CheckDelMode(c, s.delMode);
    c.SetCheck(kRouteRatsGenerate, s.ratsGenerate != 0);
    c.SetCheck(kRouteAutoScale, s.autoScale != 0);
    c.SetCheck(kRouteContrast, s.contrast != 0);
    c.SetCheck(kRouteHoldMode, s.routeMode >= kSigRouteModeDrc);
    c.Enable(kRouteHoldMode, false);
    KeepSoloModesOff(c);
  }

  void Refresh(PanelControls& c) override { SigPanel_ShowFields(c, number_, false); }

  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    for (const ModeControl& m : kModeControls) {
      if (id != m.id) continue;
      CheckDelMode(c, m.mode);
      // The mode must be stored before the answer, since the delete command takes its sub-mode
      // from the record. A BOX click stores 1 and answers 1; the command accepts the value and
      // starts sub-mode 1 from the record.
      SigStore(S()->delMode, m.mode);
      Answer(m.answer);
      return;
    }
    switch (id) {
      case kRouteRatsGenerate:
        Toggle(S()->ratsGenerate);
        c.SetCheck(id, SigLoad(S()->ratsGenerate) != 0);
        Answer(kRouteRatsGenerate);
        return;
      case kRouteAutoScale:
        Toggle(S()->autoScale);
        c.SetCheck(id, SigLoad(S()->autoScale) != 0);
        // The delete command accepts 0 as a mode value, so at its first step this starts the
        // sub-mode held in the record again, not necessarily chain.
        Answer(0);
        return;
      case kRouteContrast:
        ToggleContrast();
        c.SetCheck(id, SigLoad(S()->contrast) != 0);
        Answer(0);
        return;
      case kRouteDrc:
        ToggleDrc();
        c.SetCheck(id, SigLoad(S()->routeMode) >= kSigRouteModeDrc);
        Answer(kRouteDrc);
        return;
      default:
        return;
    }
  }

 private:
  int number_;
};

// The array index is the mode, so the order of the ids matters: index 2 is the net-name control.
void CheckRatsMode(PanelControls& c, int32_t mode) {
  const int ids[4] = {kRatsDispPoint, kRatsDispPart, kRatsDispNetName, kRatsDispMode3};
  for (int32_t m = 0; m < 4; ++m) c.SetCheck(ids[m], m == mode);
}

class RatsDispPanel : public PanelProc {
 public:
  explicit RatsDispPanel(int number) : number_(number) {}

  // The pick mode, keep and add start from 0 each time the panel is made; the switches shared with
  // other panels keep their values.
  void Create(PanelControls& c) override {
    SigStore(S()->ratsPickMode, 0);
    SigStore(S()->ratsKeep, 0);
    SigStore(S()->ratsAdd, 0);
    CheckRatsMode(c, 0);
    c.SetCheck(kRatsDispKeep, false);
    c.SetCheck(kRatsDispAdd, false);
    c.Enable(kRouteHoldMode, false);
    ShowSwitches(c);
    SigPanel_ClearFields(number_);
    c.SetText(kRouteNetName, "");
  }

  void Shown(PanelControls& c, bool on) override {
    if (on) ShowSwitches(c);
  }

  void Refresh(PanelControls& c) override { SigPanel_ShowFields(c, number_, false); }

  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    switch (id) {
      case kRatsDispPoint:
      case kRatsDispPart: {
        const int32_t mode = id == kRatsDispPoint ? 0 : 1;
        SigStore(S()->ratsPickMode, mode);
        CheckRatsMode(c, mode);
        // The answer is the control's id, not the mode; the mode itself is in the record by then.
        Answer(id);
        return;
      }
      case kRatsDispKeep:
        Toggle(S()->ratsKeep);
        c.SetCheck(id, SigLoad(S()->ratsKeep) != 0);
        Answer(0);
        return;
      case kRatsDispAdd:
        Toggle(S()->ratsAdd);
        c.SetCheck(id, SigLoad(S()->ratsAdd) != 0);
        Answer(0);
        return;
      case kRouteAutoScale:
        Toggle(S()->autoScale);
        c.SetCheck(id, SigLoad(S()->autoScale) != 0);
        Answer(0);
        return;
      case kRouteContrast:
        ToggleContrast();
        c.SetCheck(id, SigLoad(S()->contrast) != 0);
        Answer(0);
        return;
      case kRouteDrc:
        ToggleDrc();
        c.SetCheck(id, SigLoad(S()->routeMode) >= kSigRouteModeDrc);
        Answer(0);
        return;
      case kRatsDispNetName:
        PickNetName(c);
        return;
      default:
        return;
    }
  }

 private:
  // One snapshot feeds all four boxes. The route mode supplies two of them: the hold bit and the
  // offset that ToggleDrc adds.
  static void ShowSwitches(PanelControls& c) {
    const SigRouteSettings s = SigRouteSnapshot(*S());
    c.SetCheck(kRouteAutoScale, s.autoScale != 0);
    c.SetCheck(kRouteHoldMode, (s.routeMode & kSigRouteModeHold) != 0);
    c.SetCheck(kRouteDrc, s.routeMode >= kSigRouteModeDrc);
    c.SetCheck(kRouteContrast, s.contrast != 0);
  }

  // The logical nets' names offered in the net-name dialog; the chosen name
  // (empty when cancelled) goes to the record and with the answer.
  void PickNetName(PanelControls& c) {
    // Mode 2 lasts only while the dialog is open; it is back to 0 before the answer goes out.
    SigStore(S()->ratsPickMode, 2);
    CheckRatsMode(c, 2);
    NetNameList list;
    // If the design cannot be reached the list stays as constructed and the dialog still runs.
    PanelWithDesign([&](DDMContext* ctx) { NetNameList_Logical(ctx, &list); });
    const int ok = NetNameDlg_Run(c.Window(), &list);
    char* name = S()->ratsNetName;
    // Clearing the whole buffer removes the tail of a longer earlier name, terminates a name cut
    // to fit, and leaves an empty name on cancel.
    std::memset(name, 0, sizeof S()->ratsNetName);
    if (ok) std::memcpy(name, list.selected, std::min(std::strlen(list.selected), sizeof S()->ratsNetName - 1));
    SigStore(S()->ratsPickMode, 0);
    CheckRatsMode(c, 0);
    // The answer points into the shared record, so the next pick overwrites the name it refers to.
    Answer(kRatsDispNetName, name);
  }

  int number_;
};

std::mutex g_swapLock;
// Holds a list only during LayerSwapPanel_Show; it is written by the command and taken by the
// panel, both under g_swapLock.
std::optional<SwapLevelList> g_swapPrefilled;

class LayerSwapPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    SigStore(S()->swapLevel, int16_t{1});
    c.SetCheck(kSwapLevelFixed, LayerSwap_LevelFixed() != 0);
  }

  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    std::optional<SwapLevelList> prefilled;
    {
      std::lock_guard<std::mutex> g(g_swapLock);
      // Swapping empties the shared slot even if the list turns out not to be needed, and lets the
      // lock go before the controls are touched.
      prefilled.swap(g_swapPrefilled);
    }
    // The design comes first; the handed-over list is used only when the design cannot be reached.
    if (!PanelWithDesign([&](DDMContext* ctx) { ShowList(c, SwapLevelListFill(ctx, S())); }) && prefilled)
      ShowList(c, *prefilled);
    c.SetCheck(kSwapLevelFixed, LayerSwap_LevelFixed() != 0);
  }

  void Command(PanelControls& c, int id, int code) override {
    if (id == kSwapLevelList && code == kPanelSelChanged) {
      const std::vector<bool> sel = c.ListSelection(kSwapLevelList);
      for (size_t i = 0; i < sel.size() && i < lines_.size(); ++i)
        if (sel[i]) SigStore(S()->swapLevel, static_cast<int16_t>(std::atoi(lines_[i].substr(0, 4).c_str())));
      return;
    }
    if (id == kSwapLevelFixed && code == kPanelClicked) {
      EnvironTable* env = ENV_Of(DDM_SessionContext());
      if (env) env->levelFixed = env->levelFixed ? 0 : 1;
      // The box is set from the environment rather than from the click, so without a design it
      // stays clear.
      c.SetCheck(kSwapLevelFixed, LayerSwap_LevelFixed() != 0);
    }
  }

 private:
  // The CP932 lines are kept in the same order as the converted ones, so a row index from the
  // control also finds its line in lines_.
  void ShowList(PanelControls& c, const SwapLevelList& list) {
    lines_ = list.lines;
    std::vector<std::string> utf8;
    for (const std::string& l : list.lines) utf8.push_back(plat::FromSjis(l));
    c.SetList(kSwapLevelList, utf8, list.selected);
  }
  std::vector<std::string> lines_;  // CP932, as listed
};

}  // namespace

// The result 0 is no control id, and callers test for it.
int SigDelPanel_ModeControl(int32_t mode) {
  for (const ModeControl& m : kModeControls)
    if (m.mode == mode) return m.id;
  return 0;
}

void SigDelPanel_EnableModes(int panelNo, int on) {
  // Read on the calling thread, so the posted work uses the state at the time of the request.
  const bool solo = ENGENV_ConcurrentMode() == 0;
  OnPanel(panelNo, [on, solo](MainWindowOps* ops, plat::Hwnd w) {
    // With on set in concurrent design, chain and modes 3 to 5 are enabled while BOX, polygon and
    // net are switched off.
    for (int id : kModeIds) ops->EnablePanelControl(w, id, on != 0 && (solo || !SoloOnly(id)));
  });
}

void SigDelPanel_EnableOptions(int panelNo, int on) {
  OnPanel(panelNo, [on](MainWindowOps* ops, plat::Hwnd w) {
    for (int id : {int(kSigDelOption1), int(kSigDelOption2), int(kRouteAutoScale), int(kRouteContrast)})
      ops->EnablePanelControl(w, id, on != 0);
    ops->SetPanelCheck(w, kRouteHoldMode, on != 0);
    ops->SetPanelCheck(w, kRouteDrc, on != 0);
  });
}

// Touches one check only: the other mode controls and the mode in the record stay as they are.
void SigDelPanel_CheckMode(int panelNo, int32_t mode, int check) {
  const int id = SigDelPanel_ModeControl(mode);
  if (!id) return;
  OnPanel(panelNo, [id, check](MainWindowOps* ops, plat::Hwnd w) { ops->SetPanelCheck(w, id, check != 0); });
}

void SigDelPanel_SetNetText(int panelNo, const char* sjis) { SigPanel_SetNetText(panelNo, sjis); }
void SigDelPanel_ShowLength(int panelNo, int32_t length) { SigPanel_ShowLength(panelNo, length); }

SwapLevelList SwapLevelListFill(DDMContext* ctx, SigRouteSettings* s) {
  SwapLevelList list;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  // Levels are counted from 1, so -1 matches none and no row is selected when there is no record.
  const int16_t target = s ? SigLoad(s->swapLevel) : int16_t{-1};
  bool listed = false;
  for (int32_t n = 1; levels && n <= TLV_Get_Level_UseNum(levels); ++n) {
    const auto k = static_cast<int16_t>(n);
    const uint32_t type = TLV_GetLevCode_DatType(levels, k);
    if (TLV_Get_Layer(levels, k) == 0 || (type != 2 && type != 15) || TLV_GetPosiNega(levels, k) != 0) continue;
    char line[96];
    // The number comes first in a width of four because the panel's selection handler reads it
    // from there; a long name is cut at the end of the buffer.
    std::snprintf(line, sizeof line, "%4d  %-s ", int(n), TLV_Get_LevelName(levels, k));
    list.lines.push_back(line);
    list.selected.push_back(k == target);
    listed = listed || k == target;
  }
  // If the target is 1 and level 1 fails the tests above, no row is selected and the record gets
  // -1. The same happens when there is no level table.
  if (s && !listed) SigStore(s->swapLevel, int16_t{-1});
  return list;
}

int32_t LayerSwap_LevelFixed() {
  const EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? env->levelFixed : 0;
}

// The list is filled here, from the command's own design, because the panel may be unable to reach
// the design while the command works.
void LayerSwapPanel_Show(DDMContext* ctx, bool again) {
  {
    SwapLevelList list = SwapLevelListFill(ctx, S());
    std::lock_guard<std::mutex> g(g_swapLock);
    g_swapPrefilled = std::move(list);
  }
  // The lock is released before this call because the panel takes the same lock on the UI thread;
  // holding it here could leave both threads waiting for each other.
  plat::CallOnUiThread([again] {
    if (again) PANEL_Hide();
    PANEL_Show(kLayerSwapPanelNo);
  });
  std::lock_guard<std::mutex> g(g_swapLock);
  // Drops a list the panel did not take, so that a later showing cannot pick up levels from an
  // earlier command.
  g_swapPrefilled.reset();
}

std::unique_ptr<PanelProc> SigDelPanelProc(int number) { return std::make_unique<SigDelPanel>(number); }
std::unique_ptr<PanelProc> RatsDispPanelProc(int number) { return std::make_unique<RatsDispPanel>(number); }
std::unique_ptr<PanelProc> LayerSwapPanelProc() { return std::make_unique<LayerSwapPanel>(); }
