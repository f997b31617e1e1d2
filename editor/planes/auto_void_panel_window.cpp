// The automatic void panel's template: the void settings rows.
#include "editor/planes/auto_void_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/planes/void_panel_rows.h"
#include "editor/planes/void_panels_model.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

void AutoVoidPanelWindow_Register() {
  // Static because the registration receives the template's address, which must stay valid after
  // this function returns; the rows are therefore built once, on the first call.
  static const PanelTemplate tmpl(kAutoVoidTemplate, kVoidPanelWidth, VoidPanelRows({}));
  PANEL_RegisterWindow(kAutoVoidTemplate, {&tmpl.Template(), [](int, PanelRecord*) { return VoidPanelProc(false); }});
}
