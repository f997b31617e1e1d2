// The manual void panel's template: the selection modes and target above
// the void settings rows.
#include "editor/planes/manual_void_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/planes/void_panel_rows.h"
#include "editor/planes/void_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

// Hands the selection rows to VoidPanelRows, builds the manual void panel's template from the
// result and registers it with the shell under kManualVoidTemplate, together with the callback
// that supplies its procedure.
void ManualVoidPanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration below takes the template's address: it is built on the first
  // call and must outlive this function.
  static const PanelTemplate tmpl(kManualVoidTemplate, kVoidPanelWidth,
                                  VoidPanelRows({{DlgKind::GroupBox, -1, EDS_VOID_SELECT, false, 6},
                                                 {DlgKind::RadioButton, kMvBox, EDS_VOID_BOX},
                                                 {DlgKind::RadioButton, kMvChain, EDS_VOID_CHAIN},
                                                 {DlgKind::RadioButton, kMvPolygon, EDS_VOID_POLYGON},
                                                 {DlgKind::CheckBox, kMvAddSelect, EDS_VOID_ADD_SELECT},
                                                 {DlgKind::RadioButton, kMvParts, EDS_VOID_PARTS},
                                                 {DlgKind::RadioButton, kMvPins, EDS_VOID_PINS}}));
  // The lambda captures nothing and ignores both arguments, so the procedure does not depend on
  // the panel's record.
  PANEL_RegisterWindow(kManualVoidTemplate,
                       {&tmpl.Template(), [](int, PanelRecord*) { return VoidPanelProc(true); }});
}
