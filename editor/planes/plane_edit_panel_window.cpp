// The plane edit panel's template: the eleven mode buttons, the size label
// and field (hidden until a corner mode that takes a size), the two checks;
// in the list's width, the mode buttons' texts leave no room for a group
// frame.
#include "editor/planes/plane_edit_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

void PlaneEditPanelWindow_Register() {
  using zev::DlgKind;
  static const PanelTemplate tmpl(kPlaneEditTemplate, 55,
                                  {{DlgKind::RadioButton, kPeCornerMove, EDS_PLANE_CORNER_MOVE},
                                   {DlgKind::RadioButton, kPeCornerAdd, EDS_PLANE_CORNER_ADD},
                                   {DlgKind::RadioButton, kPeCornerDelete, EDS_PLANE_CORNER_DELETE},
                                   {DlgKind::RadioButton, kPeMakeup, EDS_PLANE_MAKEUP},
                                   {DlgKind::RadioButton, kPeChainDelete, EDS_PLANE_CHAIN_DELETE},
                                   {DlgKind::RadioButton, kPeVoidAdd, EDS_PLANE_VOID_ADD},
                                   {DlgKind::RadioButton, kPeVoidMove, EDS_PLANE_VOID_MOVE},
                                   {DlgKind::RadioButton, kPeVoidDelete, EDS_PLANE_VOID_DELETE},
                                   {DlgKind::RadioButton, kPeArcLine, EDS_PLANE_ARC_LINE},
                                   {DlgKind::RadioButton, kPeChamfer, EDS_PLANE_CHAMFER},
                                   {DlgKind::RadioButton, kPeFillet, EDS_PLANE_FILLET},
                                   {DlgKind::Static, kPeSizeLabel, 0, true},
                                   {DlgKind::Edit, kPeSizeField, 0, true},
                                   {DlgKind::CheckBox, kPePlaneDrc, EDS_PLANE_DRC},
                                   {DlgKind::CheckBox, kPeShortLine, EDS_PLANE_SHORT_LINE}});
  PANEL_RegisterWindow(kPlaneEditTemplate, {&tmpl.Template(), [](int, PanelRecord*) { return PlaneEditPanelProc(); }});
}
