// The VIA layer panel's template: the placement and connection radio pairs
// and the VIA layer list.
#include "editor/routing/via_layer_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Registers the panel's window template together with a factory that makes a ViaLayerPanelProc.
void ViaLayerPanelWindow_Register() {
  using zev::DlgKind;
  // Static, so the template whose address is registered below outlives this call. The last number
  // of each GroupBox row equals the count of control rows that follow it: 2 radio buttons, 2 radio
  // buttons, 1 list.
  static const PanelTemplate panel(kViaLayerTemplate, 56,
                                   {{DlgKind::GroupBox, -1, 0, false, 2},
                                    {DlgKind::RadioButton, kViaLayerForced, EDS_SIG_PANEL_FORCED},
                                    {DlgKind::RadioButton, kViaLayerAutomatic, EDS_SIG_PANEL_AUTOMATIC},
                                    {DlgKind::GroupBox, -1, 0, false, 2},
                                    {DlgKind::RadioButton, kViaLayerConnected, EDS_SIG_PANEL_CONNECTED},
                                    {DlgKind::RadioButton, kViaLayerUnconnected, EDS_SIG_PANEL_UNCONNECTED},
                                    {DlgKind::GroupBox, -1, EDS_SIG_PANEL_VIA_LAYER, false, 1},
                                    {DlgKind::ListBox, kViaLayerList, 0}});
  PANEL_RegisterWindow(kViaLayerTemplate, {&panel.Template(), [](int, PanelRecord*) { return ViaLayerPanelProc(); }});
}
