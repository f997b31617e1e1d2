// The pick-mode panel's template: a group box over the three radios.
#include "editor/figure/pick_mode_panel_window.h"

#include "editor/figure/pick_mode_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

void PickModePanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration receives the address of its template, which has to outlive
  // this call.
  static const PanelTemplate tmpl(kPickModeTemplate, 52,
                                  {{DlgKind::GroupBox, -1, 0, false, 3},
                                   {DlgKind::RadioButton, kPickModeSingleRadio, EDS_PANEL_SINGLE},
                                   {DlgKind::RadioButton, kPickModeChainRadio, EDS_PANEL_CHAIN},
                                   {DlgKind::RadioButton, kPickModeBoxRadio, EDS_PICK_PANEL_BOX}});
  // The factory ignores its first argument and builds a new procedure on the record at each call,
  // so the mode lives in the record and not in the procedure.
  PANEL_RegisterWindow(kPickModeTemplate,
                       {&tmpl.Template(), [](int, PanelRecord* record) { return PickModePanelProc(record); }});
}
