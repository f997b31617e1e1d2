// The defined-via placement panel's template: the net-name button and
// field, the level list and the real-time check switch.
#include "editor/nets/via_net_panel.h"
#include "editor/routing/sig_via_place_cmd.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Describes the controls of the via placement panel and registers them with the shell under the
// panel's template number, together with a factory for the object that handles them.
void ViaNetPanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration is given the address of its template, which has to stay valid
  // after this function returns.
  static const PanelTemplate panel(kDefViaPlaceTemplate, 56,
                                   {{DlgKind::PushButton, kViaPlaceNetButton, EDS_NETDISP_PANEL_PICK},
                                    {DlgKind::Static, -1, EDS_NETDISP_PANEL_NAME},
                                    {DlgKind::Edit, kViaPlaceNetName, 0},
                                    {DlgKind::Static, -1, EDS_VIANET_PANEL_LEVELS},
                                    {DlgKind::ListBox, kViaNetLevels, 0},
                                    {DlgKind::CheckBox, kViaNetDrc, EDS_VIANET_PANEL_DRC}});
  // The factory ignores its arguments and makes a new panel object on each call.
  PANEL_RegisterWindow(kDefViaPlaceTemplate, {&panel.Template(), [](int, PanelRecord*) { return ViaNetPanelProc(); }});
}
