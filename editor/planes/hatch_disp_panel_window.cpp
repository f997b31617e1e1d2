// The hatching display panel's template: the level list and the two modes.
#include "editor/planes/hatch_disp_panel_window.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

// Registers the display panel with the shell: a template holding a level list and two mode radios,
// and the procedure that serves it.
void HatchDispPanelWindow_Register() {
  using zev::DlgKind;
  // Static, so the address handed over below stays valid after this call returns; later calls
  // reuse the same object.
  static const PanelTemplate tmpl(kHatchDispTemplate, 52,
                                  {{DlgKind::Static, -1, EDS_PLANE_LEVEL},
                                   {DlgKind::ListBox, kHdLevels, 0},
                                   {DlgKind::RadioButton, kHdOutline, EDS_PLANE_HATCH_OUTLINE},
                                   {DlgKind::RadioButton, kHdHatching, EDS_PLANE_HATCH_HATCHING}});
  PANEL_RegisterWindow(kHatchDispTemplate, {&tmpl.Template(), [](int, PanelRecord*) { return HatchDispPanelProc(); }});
}
