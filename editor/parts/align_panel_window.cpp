// The pitch panel's template: its label and the value field.
#include "editor/parts/align_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

void AlignPanelWindow_Register() {
  // Static because the registration is handed this object's address, which has to stay valid after
  // the function returns; repeated calls also build the template only once.
  static const PanelTemplate tmpl(kAlignTemplate, 50,
                                  {{zev::DlgKind::Static, -1, EDS_ALIGN_PANEL_PITCH},
                                   {zev::DlgKind::Edit, kAlignPitchField, 0}});
  PANEL_RegisterWindow(kAlignTemplate, {&tmpl.Template(), [](int, PanelRecord* record) {
                                          return AlignPitchPanelProc(record);
                                        }});
}
