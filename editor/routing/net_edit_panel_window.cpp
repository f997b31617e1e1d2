// The net edit panel's template: the net name, the rats level and line
// number combos, the log switch and the pick radios.
#include "editor/routing/net_edit_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Describes the panel's controls and registers them under the template number, together with a
// factory that makes a new panel procedure at each call. The template is static because the
// registration is handed a pointer to its contents, which has to outlive this function. The
// control ids are the ones the procedure's Command and SetList calls use, while plain labels carry
// -1.
void NetEditPanelWindow_Register() {
  using zev::DlgKind;
  static const PanelTemplate panel(kNetEditTemplate, 56,
                                   {{DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                    {DlgKind::Edit, kNetEditName, 0},
                                    {DlgKind::Static, -1, EDS_SIG_PANEL_RATS_LEVEL},
                                    {DlgKind::ComboBox, kNetEditRatsLevel, 0},
                                    {DlgKind::Static, -1, EDS_SIG_PANEL_RATS_LINE},
                                    {DlgKind::ComboBox, kNetEditRatsLine, 0},
                                    {DlgKind::CheckBox, kNetEditLog, EDS_SIG_PANEL_LOG},
                                    {DlgKind::RadioButton, kNetEditPickPins, EDS_SIG_PANEL_PICK_PINS},
                                    {DlgKind::RadioButton, kNetEditPickParts, EDS_SIG_PANEL_PICK_PARTS}});
  PANEL_RegisterWindow(kNetEditTemplate, {&panel.Template(), [](int, PanelRecord*) { return NetEditPanelProc(); }});
}
