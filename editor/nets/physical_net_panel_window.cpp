// The physical net display panel's template: the net-name button and field.
#include "editor/nets/physical_net_cmd.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Registers the physical net panel's window under its template number, pairing a fixed layout of
// button, label and edit field with a factory for its PanelProc. The layout is static because the
// registration is given its address.
void PhysNetPanelWindow_Register() {
  using zev::DlgKind;
  static const PanelTemplate panel(kPhysNetTemplate, 56,
                                   {{DlgKind::PushButton, kPhysNetPick, EDS_PHYSNET_PANEL_PICK},
                                    {DlgKind::Static, -1, EDS_PHYSNET_PANEL_NAME},
                                    {DlgKind::Edit, kPhysNetName, 0}});
  PANEL_RegisterWindow(kPhysNetTemplate, {&panel.Template(), [](int, PanelRecord*) { return PhysNetPanelProc(); }});
}
