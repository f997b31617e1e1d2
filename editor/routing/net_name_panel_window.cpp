// The net-name panel's template.
#include "editor/routing/net_name_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Registers the net-name panel's controls with a factory for its procedure. The template is static
// so the pointer handed over outlives the call, and the auto-scale box alone carries an extra true
// flag.
void NetNamePanelWindow_Register() {
  using zev::DlgKind;
  static const PanelTemplate tmpl(kNetNameTemplate, 56,
                                  {{DlgKind::PushButton, kNetNameChoose, EDS_NET_NAME_PANEL_CHOOSE},
                                   {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                   {DlgKind::Edit, kNetNameField, 0},
                                   {DlgKind::CheckBox, kNetNameAutoScale, EDS_LEVEL_PANEL_AUTO_SCALE, true}});
  PANEL_RegisterWindow(kNetNameTemplate, {&tmpl.Template(), [](int, PanelRecord*) { return NetNamePanelProc(); }});
}
