// The hatching-angle panel's template: the two angle radios.
#include "editor/planes/hatch_angle_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

// Builds the angle panel's dialog template on the first call and hands it to the shell with the
// procedure that runs the panel.
void HatchAnglePanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration receives the template's address, so the object has to outlive
  // this call.
  static const PanelTemplate tmpl(kHatchAngleTemplate, 52,
                                  {{DlgKind::GroupBox, -1, EDS_PLANE_HATCH_ANGLE, false, 2},
                                   {DlgKind::RadioButton, kHaAngle0, EDS_PLANE_ANGLE_0},
                                   {DlgKind::RadioButton, kHaAngle90, EDS_PLANE_ANGLE_90}});
  PANEL_RegisterWindow(kHatchAngleTemplate,
                       {&tmpl.Template(), [](int, PanelRecord*) { return HatchAnglePanelProc(false); }});
}
