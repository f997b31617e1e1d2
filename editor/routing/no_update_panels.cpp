// The number-update panels (see no_update_panels.h).
//
// NOTES ON THE DESIGN
// (1) The three panels are one procedure with their controls, their group
//     of the shared record, the table their numbers run over and the way a
//     number is shown. The record is written on every change, so the
//     commands' getters read it rather than the controls.
// (2) A number box left with escape (or a right click) opens again; its
//     close key leaves the number as it was. The defined-via panel's box
//     also opens again on 0, and on -1 for the number after while the
//     no-removal switch is on.
#include "editor/routing/no_update_panels.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "core/db/store/design_context.h"
#include "core/tables/defvia_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/edit/edit_panels.h"
#include "editor/common/panel_design.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "keyin/quillet.h"

namespace {

SigNoUpdateSettings g_ownSettings;
std::atomic<int32_t> g_noRemoval{0};

enum class Table { kVia, kLine, kDefVia };

struct NoPanelDef {
  int number;
  SigNoPanelIds ids;
  SigNoUpdateGroup SigNoUpdateSettings::*group;
  Table table;
  int32_t initialMode;
};

constexpr NoPanelDef kDefs[] = {
    {kSigViaNoPanelNo, kSigViaNoIds, &SigNoUpdateSettings::via, Table::kVia, 1},
    {kSigLineNoPanelNo, kSigLineNoIds, &SigNoUpdateSettings::line, Table::kLine, 3},
    {kSigDefViaNoPanelNo, kSigDefViaNoIds, &SigNoUpdateSettings::defVia, Table::kDefVia, 1},
};

const NoPanelDef& DefOf(int number) {
  for (const NoPanelDef& d : kDefs)
    if (d.number == number) return d;
  return kDefs[0];
}

SigNoUpdateGroup& GroupOf(const NoPanelDef& d) { return SigNoUpdate_Settings()->*d.group; }

std::string NumberText(const NoPanelDef& d, int32_t v) {
  char b[24];
  std::snprintf(b, sizeof b, d.table == Table::kDefVia && v >= 0 ? "A%d" : "%d", static_cast<int>(v));
  return b;
}

void EnableAll(const NoPanelDef& d, plat::Hwnd panel, int on) {
  if (!gSelPanelEnableControl) return;
  const bool target = SigLoad(GroupOf(d).target) != 0;
  gSelPanelEnableControl(panel, d.ids.target, on);
  gSelPanelEnableControl(panel, d.ids.before, on && target ? 1 : 0);
  gSelPanelEnableControl(panel, d.ids.after, on);
  for (int id : d.ids.modes)
    if (id) gSelPanelEnableControl(panel, id, on);
}

class NoPanel : public PanelProc {
 public:
  explicit NoPanel(const NoPanelDef& d) : d_(d) {}
  void Create(PanelControls& c) override {
    SigNoUpdateGroup& g = GroupOf(d_);
    SigStore(g.target, 0);
    SigStore(g.before, 1);
    SigStore(g.after, 1);
    SigStore(g.mode, d_.initialMode);
    Show(c);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on && d_.table == Table::kDefVia && SigDefViaNoUpdate_NoRemoval(1, 0) && SigLoad(GroupOf(d_).after) == -1)
      SigStore(GroupOf(d_).after, 1);
    Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    SigNoUpdateGroup& g = GroupOf(d_);
    if (id == d_.ids.target && code == kPanelClicked) {
      SigStore(g.target, c.Checked(id) ? 1 : 0);
      c.Enable(d_.ids.before, c.Checked(id));
    } else if ((id == d_.ids.before || id == d_.ids.after) && code == kPanelFocused) {
      c.FocusTo(d_.ids.modes[0]);
      int32_t v = 0;
      if (!Ask(c, id == d_.ids.after, &v)) return;
      SigStore(id == d_.ids.after ? g.after : g.before, v);
      c.SetText(id, NumberText(d_, v));
    } else if (code == kPanelClicked && IsMode(id)) {
      // The clicked button is the one checked (the buttons are one group).
      int32_t mode = 0;
      for (int i = 0; i < 4 && !mode; ++i)
        if (d_.ids.modes[i] == id) mode = i + 1;
      SigStore(g.mode, mode);
      Show(c);
      DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
    }
  }

 private:
  bool IsMode(int id) const {
    for (int m : d_.ids.modes)
      if (m && m == id) return true;
    return false;
  }
  // A number from the box until it gives one this panel takes; false when
  // the box was closed or the design cannot be reached now.
  bool Ask(PanelControls& c, bool after, int32_t* out) {
    int32_t rows = 0;
    if (!PanelWithDesign([&](DDMContext* ctx) {
          void* t = nullptr;
          switch (d_.table) {
            case Table::kVia: rows = (t = DDM_Open_ViaTable(ctx)) ? TVT_Get_ViaTbl_UseNum(t) : 0; break;
            case Table::kLine: rows = (t = DDM_Open_LineLineTable(ctx)) ? TLL_Get_ZLinTbl_UseNum(t) : 0; break;
            case Table::kDefVia: rows = (t = DDM_Open_DefViaTable(ctx)) ? TDV_Get_DefViaTbl_UseNum(t) : 0; break;
          }
        }))
      return false;
    const int32_t minimum = d_.table == Table::kDefVia ? -1 : 1;
    for (;;) {
      int32_t v = 0;
      const int r = QuilletInteger(c.Window(), &v, minimum, rows, 1, 0);
      if (r == 0) continue;
      if (r != 1) return false;
      if (d_.table == Table::kDefVia && (v == 0 || (after && v == -1 && SigDefViaNoUpdate_NoRemoval(1, 0))))
        continue;
      *out = v;
      return true;
    }
  }
  void Show(PanelControls& c) {
    const SigNoUpdateGroup& g = GroupOf(d_);
    const bool target = SigLoad(g.target) != 0;
    c.SetCheck(d_.ids.target, target);
    c.Enable(d_.ids.before, target);
    c.SetText(d_.ids.before, NumberText(d_, SigLoad(g.before)));
    c.SetText(d_.ids.after, NumberText(d_, SigLoad(g.after)));
    const int32_t mode = SigLoad(g.mode);
    for (int i = 0; i < 4; ++i)
      if (d_.ids.modes[i]) c.SetCheck(d_.ids.modes[i], mode == i + 1);
  }
  const NoPanelDef& d_;
};

int32_t Target(const NoPanelDef& d) { return SigLoad(GroupOf(d).target) ? 1 : 0; }

}  // namespace

SigNoUpdateSettings* SigNoUpdate_Settings() {
  MainWndState* st = MAIN_GetState();
  return st ? &st->panels.sigNoUpdate : &g_ownSettings;
}

int32_t SigViaNoPanel_GetTarget() { return Target(kDefs[0]); }
int32_t SigViaNoPanel_GetBefore() { return SigLoad(SigNoUpdate_Settings()->via.before); }
int32_t SigViaNoPanel_GetAfter() { return SigLoad(SigNoUpdate_Settings()->via.after); }
void SigViaNoPanel_Enable(plat::Hwnd panel, int on) { EnableAll(kDefs[0], panel, on); }
int32_t SigLineNoPanel_GetTarget() { return Target(kDefs[1]); }
int32_t SigLineNoPanel_GetBefore() { return SigLoad(SigNoUpdate_Settings()->line.before); }
int32_t SigLineNoPanel_GetAfter() { return SigLoad(SigNoUpdate_Settings()->line.after); }
void SigLineNoPanel_Enable(plat::Hwnd panel, int on) { EnableAll(kDefs[1], panel, on); }
int32_t SigDefViaNoPanel_GetTarget() { return Target(kDefs[2]); }
int32_t SigDefViaNoPanel_GetBefore() { return SigLoad(SigNoUpdate_Settings()->defVia.before); }
int32_t SigDefViaNoPanel_GetAfter() { return SigLoad(SigNoUpdate_Settings()->defVia.after); }
void SigDefViaNoPanel_Enable(plat::Hwnd panel, int on) { EnableAll(kDefs[2], panel, on); }

int32_t SigDefViaNoUpdate_NoRemoval(int mode, int32_t value) {
  if (mode == 1) return g_noRemoval.load(std::memory_order_relaxed);
  g_noRemoval.store(value, std::memory_order_relaxed);
  return 0;
}

std::unique_ptr<PanelProc> SigNoPanelProc(int number) { return std::make_unique<NoPanel>(DefOf(number)); }
