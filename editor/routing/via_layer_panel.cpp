// The VIA layer panel (see via_layer_panel.h).
//
// NOTES ON THE DESIGN
// (1) The list is filled from the design when the panel is shown (the
//     command lends its design for the show). A stored VIA layer that the
//     list no longer offers is forgotten, so the command asks for a layer
//     instead of connecting to one the user cannot see.
// (2) The list control allows several selected rows; the panel keeps one:
//     the row the user clicked last.
// (3) A radio button clicked is the one on, as a radio button is clicked
//     on; both pairs are then shown from the record.
#include "editor/routing/via_layer_panel.h"

#include <cstdio>
#include <cstring>

#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_panels.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/main_ops.h"
#include "platform/sjis.h"

namespace {

ViaLayerPanelRec g_own{};

class ViaLayerPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    ViaLayerPanelRec* r = ViaLayerPanel_Rec();
    SigStore(r->viaLayer, 0);
    SigStore(r->connection, 1);
    SigStore(r->placement, 1);
    ShowRadios(c);
  }

  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    ViaLayerRows rows;
    if (FigPanelWithDesign([&](DDMContext* ctx) { rows = ViaLayerRowsFill(ctx); })) rows_ = std::move(rows);
    ViaLayerPanelRec* r = ViaLayerPanel_Rec();
    row_ = -1;
    for (size_t i = 0; i < rows_.layers.size(); ++i)
      if (rows_.layers[i] == SigLoad(r->viaLayer)) row_ = static_cast<int>(i);
    if (row_ < 0) SigStore(r->viaLayer, 0);
    ShowList(c);
    ShowRadios(c);
  }

  void Command(PanelControls& c, int id, int code) override {
    ViaLayerPanelRec* r = ViaLayerPanel_Rec();
    if (id == kViaLayerList) {
      if (code != kPanelSelChanged) return;
      const std::vector<bool> sel = c.ListSelection(kViaLayerList);
      int clicked = -1;
      for (size_t i = 0; i < sel.size(); ++i)
        if (sel[i] && static_cast<int>(i) != row_) clicked = static_cast<int>(i);
      row_ = clicked;
      SigStore(r->viaLayer, ViaLayerPanel_GetSelLayer(rows_, row_));
      ShowList(c);
      return;
    }
    if (code != kPanelClicked) return;
    switch (id) {
      case kViaLayerForced:
      case kViaLayerAutomatic: SigStore(r->placement, id == kViaLayerForced ? 1 : 0); break;
      case kViaLayerConnected:
      case kViaLayerUnconnected: SigStore(r->connection, id == kViaLayerConnected ? 1 : 0); break;
      default: return;
    }
    ShowRadios(c);
  }

 private:
  static void ShowRadios(PanelControls& c) {
    const ViaLayerPanelRec r = ViaLayerPanel_Snapshot();
    c.SetCheck(kViaLayerForced, r.placement == 1);
    c.SetCheck(kViaLayerAutomatic, r.placement == 0);
    c.SetCheck(kViaLayerConnected, r.connection == 1);
    c.SetCheck(kViaLayerUnconnected, r.connection == 0);
  }
  void ShowList(PanelControls& c) const {
    std::vector<std::string> lines;
    std::vector<bool> selected;
    for (size_t i = 0; i < rows_.lines.size(); ++i) {
      lines.push_back(plat::FromSjis(rows_.lines[i]));
      selected.push_back(static_cast<int>(i) == row_);
    }
    c.SetList(kViaLayerList, lines, selected);
  }

  ViaLayerRows rows_;
  int row_ = -1;
};

}  // namespace

ViaLayerPanelRec* ViaLayerPanel_Rec() {
  MainWndState* st = MAIN_GetState();
  return st ? &st->panels.viaLayer : &g_own;
}

ViaLayerPanelRec ViaLayerPanel_Snapshot() {
  const ViaLayerPanelRec* r = ViaLayerPanel_Rec();
  return {SigLoad(r->viaLayer), SigLoad(r->connection), SigLoad(r->placement)};
}

ViaLayerRows ViaLayerRowsFill(DDMContext* ctx) {
  ViaLayerRows out;
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  ViaLayerRec* table = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  if (!table) return out;
  for (int32_t i = 1; i < kViaLayerRows; ++i) {
    ViaLayerRec* r = TVT_GetViaLayerRec(table, i);
    if (!r) continue;
    const uint32_t type = TVT_GetViaLayerDatLevCode(r);
    const int16_t layer = TVT_GetViaLayerLayerNo(r);
    if ((type != 2 && type != 15) || layer <= 0) continue;
    const char* name = TVT_GetViaLayerViaLevName(r);
    char line[64];
    std::snprintf(line, sizeof line, "%3d %s", layer, std::string(name, strnlen(name, sizeof r->name)).c_str());
    out.lines.push_back(line);
    out.layers.push_back(i);
  }
  return out;
}

int32_t ViaLayerPanel_GetSelLayer(const ViaLayerRows& rows, int row) {
  return row >= 0 && static_cast<size_t>(row) < rows.layers.size() ? rows.layers[static_cast<size_t>(row)] : 0;
}

std::unique_ptr<PanelProc> ViaLayerPanelProc() { return std::make_unique<ViaLayerPanel>(); }
