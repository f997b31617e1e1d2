// The part option panels' templates, registered with the shell: a column of
// controls each. The rotation arrows are two small buttons; the move panels
// list the rats levels.
#include "editor/parts/part_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Builds the nine option panel templates and registers each with the shell under its template
// number. The templates are function statics because registration is handed the address of each
// one, so they must outlive this call. They are built on the first call only; a later call
// registers the same objects again. A control row gives its kind, its number and its text, with 0
// as the text where there is no fixed one, as in the edits and lists. Number -1 marks labels and
// frames that share it and so cannot be told apart by number.
void PartPanelWindows_Register() {
  using zev::DlgKind;
  // Numbers 1088 and 10880, the two arrows, recur in the read, move and box panels, and 1089, the
  // angle edit, in the read panel. The height here is a Static, 1911, so it is shown but cannot be
  // typed; the edit for a height is 1910 in the registration panel.
  static const PanelTemplate place(kPartPlaceTemplate, 50,
                                   {{DlgKind::Static, -1, EDS_PART_PANEL_ANGLE},
                                    {DlgKind::Edit, 1089, 0},
                                    {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                    {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                    {DlgKind::CheckBox, 1090, EDS_PART_PANEL_MIRROR},
                                    {DlgKind::CheckBox, 1091, EDS_PART_PANEL_REAL},
                                    {DlgKind::GroupBox, -1, EDS_PART_PANEL_HEIGHT, false, 1},
                                    {DlgKind::Static, 1911, 0}});
  // Shares the angle edit, arrows and mirror box with the placing panel. Check box 1701 is the
  // defined via choice here but the texts choice in the box move panel, so a number means
  // something only together with its template.
  static const PanelTemplate read(kPartReadTemplate, 56,
                                  {{DlgKind::Static, -1, EDS_PART_PANEL_ANGLE},
                                   {DlgKind::Edit, 1089, 0},
                                   {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                   {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                   {DlgKind::CheckBox, 1090, EDS_PART_PANEL_MIRROR},
                                   {DlgKind::CheckBox, 1701, EDS_PART_PANEL_DEF_VIA}});
  // The angle edit is 1686 here, not 1089. Two pairs of radio buttons carry the same Free and
  // Fixed texts: 1688 and 1689 come after the angle controls, 1680 and 1681 after the mirror box.
  // Only the numbers tell the pairs apart, so keep each pair together and in its place.
  static const PanelTemplate move(kPartMoveTemplate, 53,
                                  {{DlgKind::Static, -1, EDS_PART_PANEL_ANGLE},
                                   {DlgKind::Edit, 1686, 0},
                                   {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                   {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                   {DlgKind::RadioButton, 1688, EDS_PART_PANEL_FREE},
                                   {DlgKind::RadioButton, 1689, EDS_PART_PANEL_FIXED},
                                   {DlgKind::CheckBox, 1687, EDS_PART_PANEL_MIRROR},
                                   {DlgKind::RadioButton, 1680, EDS_PART_PANEL_FREE},
                                   {DlgKind::RadioButton, 1681, EDS_PART_PANEL_FIXED},
                                   {DlgKind::CheckBox, 1690, EDS_PART_PANEL_RATS},
                                   {DlgKind::ListBox, 1698, 0},
                                   {DlgKind::CheckBox, 1691, EDS_PART_PANEL_FIG_LINES},
                                   {DlgKind::CheckBox, 1091, EDS_PART_PANEL_REAL},
                                   {DlgKind::GroupBox, -1, EDS_PART_PANEL_HEIGHT, false, 1},
                                   {DlgKind::Static, 1911, 0}});
  // Shares 1686, the arrows, the rats box 1690 and its list 1698 with the move panel, but uses
  // other numbers differently: 1688 is a check box for figure lines here and a radio button there,
  // and 1691 is the whole choice here and figure lines there.
  static const PanelTemplate box(kPartBoxMoveTemplate, 56,
                                 {{DlgKind::Static, -1, EDS_PART_PANEL_ANGLE},
                                  {DlgKind::Edit, 1686, 0},
                                  {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                  {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                  {DlgKind::RadioButton, 1697, EDS_PART_PANEL_BOX},
                                  {DlgKind::RadioButton, 1699, EDS_PART_PANEL_POLYGON},
                                  {DlgKind::CheckBox, 1688, EDS_PART_PANEL_FIG_LINES},
                                  {DlgKind::CheckBox, 1700, EDS_PART_PANEL_FILLS},
                                  {DlgKind::CheckBox, 1701, EDS_PART_PANEL_TEXTS},
                                  {DlgKind::CheckBox, 1691, EDS_PART_PANEL_WHOLE},
                                  {DlgKind::CheckBox, 1690, EDS_PART_PANEL_RATS},
                                  {DlgKind::ListBox, 1698, 0}});
  static const PanelTemplate regist(kPartRegistTemplate, 53,
                                    {{DlgKind::Static, -1, EDS_PART_PANEL_HEIGHT}, {DlgKind::Edit, 1910, 0}});
  // The label has a number of its own, 1924, unlike the plain labels at -1, so it can be
  // addressed.
  static const PanelTemplate assign(kAssignEditTemplate, 54,
                                    {{DlgKind::Static, 1924, EDS_PART_PANEL_NEXT_ASSIGN},
                                     {DlgKind::Edit, 1931, 0},
                                     {DlgKind::PushButton, 1922, EDS_PART_PANEL_PLUS},
                                     {DlgKind::PushButton, 1923, EDS_PART_PANEL_MINUS}});
  // The order of the rows is not the order of the numbers: 1326 stands between 1321 and 1322.
  static const PanelTemplate expand(kSilkExpandTemplate, 50,
                                    {{DlgKind::CheckBox, 1321, EDS_SILK_PANEL_LINES},
                                     {DlgKind::CheckBox, 1326, EDS_SILK_PANEL_TEXTS},
                                     {DlgKind::CheckBox, 1322, EDS_SILK_PANEL_FILLS}});
  // The clearance edit is 1325 here and 1416 in the SMD panel, so the two values stay apart.
  static const PanelTemplate cut(kSilkCutTemplate, 50,
                                 {{DlgKind::CheckBox, 1323, EDS_SILK_PANEL_VIA_PIN},
                                  {DlgKind::CheckBox, 1320, EDS_SILK_PANEL_CUT_TEXTS},
                                  {DlgKind::Static, -1, EDS_SILK_PANEL_CLEARANCE},
                                  {DlgKind::Edit, 1325, 0}});
  static const PanelTemplate smd(kSilkCutSmdTemplate, 50,
                                 {{DlgKind::Static, -1, EDS_SILK_PANEL_SMD},
                                  {DlgKind::Static, -1, EDS_SILK_PANEL_CLEARANCE},
                                  {DlgKind::Edit, 1416, 0}});
  // Each registration pairs a template with a handler that ignores both its arguments and passes
  // its own template number to PartPanelProc, the one procedure behind all nine panels. The number
  // therefore stands twice in a line, and both must agree, or a panel would be handled as another
  // one. The lambdas capture nothing.
  PANEL_RegisterWindow(kPartPlaceTemplate, {&place.Template(), [](int, PanelRecord*) { return PartPanelProc(kPartPlaceTemplate); }});
  PANEL_RegisterWindow(kPartReadTemplate, {&read.Template(), [](int, PanelRecord*) { return PartPanelProc(kPartReadTemplate); }});
  PANEL_RegisterWindow(kPartMoveTemplate, {&move.Template(), [](int, PanelRecord*) { return PartPanelProc(kPartMoveTemplate); }});
  PANEL_RegisterWindow(kPartBoxMoveTemplate, {&box.Template(), [](int, PanelRecord*) { return PartPanelProc(kPartBoxMoveTemplate); }});
  PANEL_RegisterWindow(kPartRegistTemplate, {&regist.Template(), [](int, PanelRecord*) { return PartPanelProc(kPartRegistTemplate); }});
  PANEL_RegisterWindow(kAssignEditTemplate, {&assign.Template(), [](int, PanelRecord*) { return PartPanelProc(kAssignEditTemplate); }});
  PANEL_RegisterWindow(kSilkExpandTemplate, {&expand.Template(), [](int, PanelRecord*) { return PartPanelProc(kSilkExpandTemplate); }});
  PANEL_RegisterWindow(kSilkCutTemplate, {&cut.Template(), [](int, PanelRecord*) { return PartPanelProc(kSilkCutTemplate); }});
  PANEL_RegisterWindow(kSilkCutSmdTemplate, {&smd.Template(), [](int, PanelRecord*) { return PartPanelProc(kSilkCutSmdTemplate); }});
}
