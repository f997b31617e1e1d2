// The corner panels' templates: the mode radios under their group box, the
// size field, and the hidden real-time check and contrast switches.
#include "editor/routing/sig_corner_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Registers four corner panel layouts with the shell, all served by one procedure class that is
// told its template number. The layouts share their control ids, so a click or a size box means
// the same in each of them. The procedure writes both size texts and both switches whatever the
// template, so some of the ids it names have no row in a given layout. The layouts are built once,
// on the first call, and must outlive it because the shell is given their addresses.
void SigCornerPanelWindows_Register() {
  using zev::DlgKind;
  // The group box's last number equals the count of radio rows right after it, so the two change
  // together. A trailing true hides a row that the procedure still keeps up to date.
  static const PanelTemplate fillet(kSigFilletTemplate, 56,
                                    {{DlgKind::GroupBox, -1, 0, false, 2},
                                     {DlgKind::RadioButton, kSigCornerSingle, EDS_PANEL_SINGLE},
                                     {DlgKind::RadioButton, kSigCornerBox, EDS_PANEL_BOX},
                                     {DlgKind::Static, -1, EDS_FIG_PANEL_FILLET},
                                     {DlgKind::Edit, kSigCornerFilletSize, 0},
                                     {DlgKind::CheckBox, kSigCornerDrc, EDS_ROUTE_PANEL_DRC, true},
                                     {DlgKind::CheckBox, kSigCornerContrast, EDS_SIG_PANEL_CONTRAST, true}});
  // The pair check box is a row only: a click with its id would reach the procedure's default case
  // and do nothing.
  static const PanelTemplate chamfer(kSigChamferTemplate, 56,
                                     {{DlgKind::GroupBox, -1, 0, false, 2},
                                      {DlgKind::RadioButton, kSigCornerSingle, EDS_PANEL_SINGLE},
                                      {DlgKind::RadioButton, kSigCornerBox, EDS_PANEL_BOX},
                                      {DlgKind::Static, -1, EDS_FIG_PANEL_CHAMFER},
                                      {DlgKind::Edit, kSigCornerChamferSize, 0},
                                      {DlgKind::CheckBox, kSigCornerDrc, EDS_ROUTE_PANEL_DRC, true},
                                      {DlgKind::CheckBox, kSigCornerContrast, EDS_SIG_PANEL_CONTRAST, true},
                                      {DlgKind::CheckBox, kSigCornerPair, EDS_SIG_PANEL_PAIR, true}});
  // There is no size row here, yet showing this panel still turns a size of 0 in the shared record
  // into 1.0.
  static const PanelTemplate removal(kSigCornerRemoveTemplate, 56,
                                     {{DlgKind::GroupBox, -1, 0, false, 2},
                                      {DlgKind::RadioButton, kSigCornerSingle, EDS_PANEL_SINGLE},
                                      {DlgKind::RadioButton, kSigCornerBox, EDS_PANEL_BOX}});
  // The radios are hidden and the procedure also disables them for this template, so the panel
  // shows whatever mode the record holds and gives no way to change it.
  static const PanelTemplate pair(kSigPairFilletTemplate, 56,
                                  {{DlgKind::RadioButton, kSigCornerSingle, EDS_PANEL_SINGLE, true},
                                   {DlgKind::RadioButton, kSigCornerBox, EDS_PANEL_BOX, true},
                                   {DlgKind::Static, -1, EDS_FIG_PANEL_FILLET},
                                   {DlgKind::Edit, kSigCornerFilletSize, 0},
                                   {DlgKind::CheckBox, kSigCornerDrc, EDS_ROUTE_PANEL_DRC, true},
                                   {DlgKind::CheckBox, kSigCornerContrast, EDS_SIG_PANEL_CONTRAST, true}});
  PANEL_RegisterWindow(kSigFilletTemplate,
                       {&fillet.Template(), [](int, PanelRecord*) { return SigCornerPanelsProc(kSigFilletTemplate); }});
  PANEL_RegisterWindow(kSigChamferTemplate, {&chamfer.Template(), [](int, PanelRecord*) {
                         return SigCornerPanelsProc(kSigChamferTemplate);
                       }});
  PANEL_RegisterWindow(kSigCornerRemoveTemplate, {&removal.Template(), [](int, PanelRecord*) {
                         return SigCornerPanelsProc(kSigCornerRemoveTemplate);
                       }});
  PANEL_RegisterWindow(kSigPairFilletTemplate, {&pair.Template(), [](int, PanelRecord*) {
                         return SigCornerPanelsProc(kSigPairFilletTemplate);
                       }});
}
