// The output-level panel's template: the level list under its group box, the
// six kind radios, the layer count and the DB-conversion box.
#include "editor/exchange/dsn_level_panel_window.h"

#include "editor/exchange/dsn_level_panel_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Describes the panel's controls once and registers that description together with the procedure
// that serves them. The control ids given here are the ones the procedure sets and answers to, so
// the two must change together; the group box and the layer caption have id -1, as the procedure
// does not address them.
void SpectraLevelPanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration takes the template's address, which must stay valid after this
  // function returns.
  static const PanelTemplate tmpl(kSpectraLevelTemplate, 56,
                                  {{DlgKind::GroupBox, -1, EDS_SPOUT_PANEL_LEVELS, false, 1},
                                   {DlgKind::ListBox, kSpectraLevelList, 0},
                                   {DlgKind::RadioButton, kSpectraSignalRadio, EDS_SPOUT_PANEL_SIGNAL},
                                   {DlgKind::RadioButton, kSpectraPowerRadio, EDS_SPOUT_PANEL_POWER},
                                   {DlgKind::RadioButton, kSpectraViaKeepoutRadio, EDS_SPOUT_PANEL_VIA_KEEPOUT},
                                   {DlgKind::RadioButton, kSpectraWiringKeepoutRadio, EDS_SPOUT_PANEL_WIRING_KEEPOUT},
                                   {DlgKind::RadioButton, kSpectraWiringOutlineRadio, EDS_SPOUT_PANEL_WIRING_OUTLINE},
                                   {DlgKind::RadioButton, kSpectraBoardOutlineRadio, EDS_SPOUT_PANEL_BOARD_OUTLINE},
                                   {DlgKind::Static, -1, EDS_SPOUT_PANEL_LAYERS},
                                   Beside({DlgKind::Edit, kSpectraLayerCount, 0}),
                                   {DlgKind::CheckBox, kSpectraDbConvBox, EDS_SPOUT_PANEL_DB_CONV}});
  // The int argument is ignored: the same procedure is made whatever its value.
  PANEL_RegisterWindow(kSpectraLevelTemplate,
                       {&tmpl.Template(), [](int, PanelRecord* record) { return SpectraLevelPanelProc(record); }});
}
