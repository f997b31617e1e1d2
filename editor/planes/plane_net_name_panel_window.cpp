// The plane net-name panel's template: add or delete, single or box.
#include "editor/planes/plane_net_name_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

// Builds the net-name panel's layout of four radio buttons and registers it together with the
// factory that makes the panel's procedure.
void PlaneNetNamePanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration is handed the address of its template, which has to stay valid
  // after this function returns.
  static const PanelTemplate tmpl(kPlaneNetNameTemplate, 58,
                                  {{DlgKind::RadioButton, kNnAdd, EDS_PLANE_NET_ADD},
                                   {DlgKind::RadioButton, kNnDelete, EDS_PLANE_NET_DELETE},
                                   {DlgKind::RadioButton, kNnSingle, EDS_PLANE_NET_SINGLE},
                                   {DlgKind::RadioButton, kNnBox, EDS_PLANE_NET_BOX}});
  PANEL_RegisterWindow(kPlaneNetNameTemplate, {&tmpl.Template(), [](int, PanelRecord*) { return PlaneNetNamePanelProc(); }});
}
