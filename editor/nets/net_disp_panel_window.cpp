// The logical-net display panel's template: the net-name button and field,
// the continue and auto-scale switches.
#include "editor/common/net_disp_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Registers the logical-net display panel under its template number. The template is a function
// static, built on the first call and kept until the program ends, because the registration
// receives a pointer to it. The handler drops its two arguments and calls NetDispPanelProc.
void NetDispPanelWindow_Register() {
  using zev::DlgKind;
  static const PanelTemplate panel(kNetDispTemplate, 56,
                                   {{DlgKind::PushButton, kNetDispPick, EDS_NETDISP_PANEL_PICK},
                                    {DlgKind::Static, -1, EDS_NETDISP_PANEL_NAME},
                                    {DlgKind::Edit, kNetDispName, 0},
                                    {DlgKind::CheckBox, kNetDispContinue, EDS_NETDISP_PANEL_CONTINUE},
                                    {DlgKind::CheckBox, kNetDispAutoScale, EDS_NETDISP_PANEL_AUTOSCALE}});
  PANEL_RegisterWindow(kNetDispTemplate, {&panel.Template(), [](int, PanelRecord*) { return NetDispPanelProc(); }});
}
