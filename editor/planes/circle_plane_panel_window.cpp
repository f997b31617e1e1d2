// The true-circle panel's template: the radius field and the angle radios.
#include "editor/planes/circle_plane_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

void CirclePlanePanelWindow_Register() {
  using zev::DlgKind;
  // Built on the first call and kept for the program's life, since its address goes to the
  // registration below. The captions carry the id -1, while the edit field and the two radios have
  // ids of their own.
  static const PanelTemplate tmpl(kCirclePlaneTemplate, 52,
                                  {{DlgKind::Static, -1, EDS_PLANE_RADIUS},
                                   {DlgKind::Edit, kCpRadius, 0},
                                   {DlgKind::GroupBox, -1, EDS_PLANE_HATCH_ANGLE, false, 2},
                                   {DlgKind::RadioButton, kHaAngle0, EDS_PLANE_ANGLE_0},
                                   {DlgKind::RadioButton, kHaAngle90, EDS_PLANE_ANGLE_90}});
  // The callback ignores both its arguments and asks for the hatch angle procedure with true.
  PANEL_RegisterWindow(kCirclePlaneTemplate,
                       {&tmpl.Template(), [](int, PanelRecord*) { return HatchAnglePanelProc(true); }});
}
