// The defined-via placement panel.
//
// NOTES ON THE DESIGN
// (1) The panel reaches the design when the placement command lends it for
//     the show it asks for, or while the command waits; a show that reaches
//     no design keeps the list it had.
// (2) The net-name button answers as the logical-net panel's does (a
//     pointer to the chosen net's number); the name goes to this panel's
//     field first, which the placement command also writes.
#include "editor/nets/via_net_panel.h"

#include <cstdio>

#include "core/db/figures/via_kind.h"
#include "core/editops/sig_route_settings.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_panels.h"
#include "editor/common/net_disp_panel.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/sig_via_place_cmd.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "platform/sjis.h"

namespace {

// Lets the user mark the levels for placed vias, switch the real-time check and pick a net.
// Showing the panel fills the list from the level table, and a changed selection is written back
// there as status marks, with the count going to the shared signal settings. List lines carry no
// level number of their own: filling and applying both walk the levels through the same Listed
// test, so line i always means the (i + 1)-th listed level. The two walks must keep using one
// test, or marks would land on other levels.
bool LayerListable(DataPH* levels, int16_t k) {
  const uint32_t type = TLV_GetLevCode_DatType(levels, k);
  return TLV_Get_Layer(levels, k) > 0 && (type == 2 || type == 15);
}

// The polarity test is kept apart from LayerListable because filling unmarks levels that fail the
// layer or type test, but leaves the mark of a level that fails only on polarity.
bool Listed(DataPH* levels, int16_t k) { return LayerListable(levels, k) && TLV_GetPosiNega(levels, k) != 0; }

// A null table counts as no levels, so the loops over it do not run.
int32_t LevelsInUse(DataPH* levels) { return levels ? TLV_Get_Level_UseNum(levels) : 0; }

class ViaNetPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    SigRouteSettings* s = SigRoute_Settings();
    SigStore(s->routeLevelCount, 0);
    FigPanelWithDesign([&](DDMContext* ctx) {
      // The stored settings are loaded into a local copy and only the mode is taken over, so the
      // other shared settings are not overwritten.
      SigRouteSettings page{};
      SigRoutePdsLoad(DDM_Open_PDSCommon(ctx), &page);
      SigStore(s->routeMode, page.routeMode);
    });
    Refresh(c);
    c.SetCheck(kViaNetDrc, SigLoad(s->routeMode) >= kSigRouteModeDrc);
  }

  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    // The list is set inside the callback, so without a design the control is left untouched
    // rather than emptied.
    FigPanelWithDesign([&](DDMContext* ctx) {
      const ViaNetLevelList list = ViaNetLevelListFill(ctx);
      std::vector<std::string> lines;
      for (const std::string& l : list.lines) lines.push_back(plat::FromSjis(l));
      c.SetList(kViaNetLevels, lines, list.selected);
    });
    c.SetCheck(kViaNetDrc, SigLoad(SigRoute_Settings()->routeMode) >= kSigRouteModeDrc);
  }

  void Refresh(PanelControls& c) override { c.SetText(kViaPlaceNetName, plat::FromSjis(SigViaPlaceNetName())); }

  void Command(PanelControls& c, int id, int code) override {
    if (id == kViaNetLevels) {
      if (code != kPanelSelChanged) return;
      const std::vector<bool> selected = c.ListSelection(kViaNetLevels);
      FigPanelWithDesign([&](DDMContext* ctx) { ViaNetLevelListApply(ctx, selected); });
      return;
    }
    if (code != kPanelClicked) return;
    if (id == kViaNetDrc) {
      SigRouteSettings* s = SigRoute_Settings();
      const int32_t m = SigLoad(s->routeMode);
      const bool on = m < kSigRouteModeDrc;
      // The check is an offset on the mode word: mode 1 becomes kSigRouteModeDrc + 1 when switched
      // on and 1 again when switched off, so the underlying mode survives.
      SigStore(s->routeMode, on ? m + kSigRouteModeDrc : m - kSigRouteModeDrc);
      c.SetCheck(kViaNetDrc, on);
      DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
    } else if (id == kViaPlaceNetButton) {
      const int32_t net = NetDispPanel_PickNet(c);
      // A number below 1 leaves the name as it was and sends no answer to the waiting command.
      if (net < 1) return;
      SigShowNetName(net);
      DIN_Answer(DIN_ANS_PANEL, kViaPlaceNetButton, NetDispPanel_ChosenNet(net));
    }
  }
};

}  // namespace

ViaNetLevelList ViaNetLevelListFill(DDMContext* ctx) {
  ViaNetLevelList list;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  for (int32_t n = 1; n <= LevelsInUse(levels); ++n) {
    const auto k = static_cast<int16_t>(n);
    if (!LayerListable(levels, k)) {
      TLV_ClearLevStatus(levels, k, kLevStatusSelected);
      continue;
    }
    // If level 2 has no polarity and level 3 has layer 0, levels 1 to 4 give lines for 1 and 4
    // when those two are listed; level 3 loses its mark and level 2 keeps it.
    if (!Listed(levels, k)) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%3ld %-32s", static_cast<long>(n), TLV_Get_LevelName(levels, k));
    list.lines.push_back(line);
    list.selected.push_back((TLV_GetLevStatus(levels, k) & kLevStatusSelected) != 0);
  }
  return list;
}

void ViaNetLevelListApply(DDMContext* ctx, const std::vector<bool>& selected) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  int32_t count = 0;
  for (size_t i = 0; levels && i < selected.size(); ++i) {
    // With levels 1 and 4 listed and only the second line selected, level 1 is unmarked, level 4
    // is marked and the count is 1. Marks play no part in Listed, so changing them does not shift
    // later lines.
    const int16_t k = LevelListNth(ctx, static_cast<int32_t>(i) + 1);
    // A selection longer than the list ends here; the count so far is still stored.
    if (k < 1) break;
    if (selected[i]) {
      TLV_SetLevStatus(levels, k, kLevStatusSelected);
      ++count;
    } else {
      TLV_ClearLevStatus(levels, k, kLevStatusSelected);
    }
  }
  SigStore(SigRoute_Settings()->routeLevelCount, count);
  BTNBAR_FillLevelList();
}

int16_t LevelListNth(DDMContext* ctx, int32_t n) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  int32_t seen = 0;
  for (int32_t k = 1; n >= 1 && k <= LevelsInUse(levels); ++k)
    if (Listed(levels, static_cast<int16_t>(k)) && ++seen == n) return static_cast<int16_t>(k);
  return 0;
}

std::unique_ptr<PanelProc> ViaNetPanelProc() { return std::make_unique<ViaNetPanel>(); }
