// The signal delete, ratsnest display and layer swap panels' templates: a
// column of controls each. The delete panel's unused modes and the switches
// it keeps only for the record are hidden.
#include "editor/routing/sig_del_panels_window.h"

#include "editor/routing/route_panels.h"
#include "editor/routing/sig_del_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

namespace {

using zev::DlgKind;

// Builds the rows that the delete panel and its twin have in common, so a change here reaches
// both. The 4 of the group box matches the four radios after it. The procedure also names modes 4
// and 5 and kRouteDrc, which have no row here; mode 3 has a hidden one.
std::vector<PanelRow> DeleteRows() {
  return {{DlgKind::GroupBox, -1, 0, false, 4},
          {DlgKind::RadioButton, kSigDelChain, EDS_SIGDEL_PANEL_CHAIN},
          {DlgKind::RadioButton, kSigDelBox, EDS_PANEL_BOX},
          {DlgKind::RadioButton, kSigDelNet, EDS_SIGDEL_PANEL_NET},
          {DlgKind::RadioButton, kSigDelPolygon, EDS_PANEL_POLYGON},
          {DlgKind::CheckBox, kSigDelMode3, 0, true},
          {DlgKind::CheckBox, kRouteAutoScale, EDS_SIGDEL_PANEL_AUTO_SCALE},
          {DlgKind::CheckBox, kRouteHoldMode, EDS_SIGDEL_PANEL_DRC, true},
          {DlgKind::CheckBox, kRouteContrast, EDS_ATR_CONTRAST_ON, true},
          {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
          {DlgKind::Edit, kRouteNetName, 0},
          {DlgKind::Static, -1, EDS_PANEL_LENGTH},
          {DlgKind::Edit, kRouteLength, 0},
          {DlgKind::CheckBox, kRouteRatsGenerate, EDS_SIGDEL_PANEL_RATS},
          {DlgKind::Static, -1, EDS_SIGDEL_PANEL_NO_UNDO}};
}

}  // namespace

// Each template is paired with a lambda that makes a fresh procedure. The templates are static
// because the shell is given their addresses, and registering does not itself create a procedure.
void SigDelPanelWindows_Register() {
  static const PanelTemplate del(kSigDelTemplate, 56, DeleteRows());
  static const PanelTemplate twin(kSigDelTwinTemplate, 56, DeleteRows());
  // Contrast is a visible row here, unlike in the delete panel. The group box covers three radios;
  // the fourth pick mode's control, kRatsDispMode3, has no row.
  static const PanelTemplate rats(kRatsDispTemplate, 56,
                                  {{DlgKind::GroupBox, -1, 0, false, 3},
                                   {DlgKind::RadioButton, kRatsDispPoint, EDS_RATSDISP_PANEL_POINT},
                                   {DlgKind::RadioButton, kRatsDispPart, EDS_RATSDISP_PANEL_PART},
                                   {DlgKind::RadioButton, kRatsDispNetName, EDS_RATSDISP_PANEL_NET_NAME},
                                   {DlgKind::CheckBox, kRatsDispKeep, EDS_RATSDISP_PANEL_KEEP},
                                   {DlgKind::CheckBox, kRatsDispAdd, EDS_RATSDISP_PANEL_ADD},
                                   {DlgKind::CheckBox, kRouteAutoScale, EDS_SIGDEL_PANEL_AUTO_SCALE},
                                   {DlgKind::CheckBox, kRouteHoldMode, EDS_SIGDEL_PANEL_DRC, true},
                                   {DlgKind::CheckBox, kRouteContrast, EDS_ATR_CONTRAST_ON},
                                   {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                   {DlgKind::Edit, kRouteNetName, 0}});
  // The level list is a combo box, though the procedure handles its selection as a list of flags,
  // one for each row.
  static const PanelTemplate swap(kLayerSwapTemplate, 56,
                                  {{DlgKind::Static, -1, EDS_SWAP_PANEL_LEVEL},
                                   {DlgKind::ComboBox, kSwapLevelList, 0},
                                   {DlgKind::CheckBox, kSwapLevelFixed, EDS_SWAP_PANEL_FIXED}});
  PANEL_RegisterWindow(kSigDelTemplate, {&del.Template(), [](int number, PanelRecord*) {
                         // A number of 0 or less falls back to 31, so the procedure always has a
                         // usable number for its net-name and length fields.
                         return SigDelPanelProc(number > 0 ? number : kSigDelPanelNo);
                       }});
  PANEL_RegisterWindow(kSigDelTwinTemplate,
                       {&twin.Template(), [](int number, PanelRecord*) { return SigDelPanelProc(number); }});
  PANEL_RegisterWindow(kRatsDispTemplate, {&rats.Template(), [](int number, PanelRecord*) {
                         return RatsDispPanelProc(number > 0 ? number : kRatsDispPanelNo);
                       }});
  // The layer swap procedure has no fields kept by panel number, so the number is not passed on.
  PANEL_RegisterWindow(kLayerSwapTemplate,
                       {&swap.Template(), [](int, PanelRecord*) { return LayerSwapPanelProc(); }});
}
