// The text option panels' templates, registered with the shell: a column of
// controls each. The angle arrows are two small buttons, the placement mode a
// list of its five entries.
#include "editor/parts/text_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Builds the three templates and registers each with a function that makes its procedure. They are
// static because the registration is given their address, which must outlive this call. An entry
// is a kind, a control number and a string; the numbers repeat those of the enum in
// text_panels.cpp and nothing compares the two, so a number changed on one side only leaves a
// control that no longer reacts or is no longer filled. Labels have -1, as no procedure addresses
// them.
void TextPanelWindows_Register() {
  using zev::DlgKind;
  static const PanelTemplate place(kTextPlaceTemplate, 50,
                                   {{DlgKind::Static, -1, EDS_TEXT_PANEL_HEIGHT},
                                    {DlgKind::Edit, 1039, 0},
                                    {DlgKind::Static, -1, EDS_PART_PANEL_ANGLE},
                                    {DlgKind::Edit, 1083, 0},
                                    {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                    {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                    {DlgKind::CheckBox, 1086, EDS_PART_PANEL_MIRROR}});
  // Each pair of radios belongs to the value before it: 1678 and 1679 to the height 1684, 1680 and
  // 1681 to the angle 1685, 1682 and 1683 to the mirror 1086.
  static const PanelTemplate move(kTextMoveTemplate, 56,
                                  {{DlgKind::Static, -1, EDS_TEXT_PANEL_HEIGHT},
                                   {DlgKind::Edit, 1684, 0},
                                   {DlgKind::RadioButton, 1678, EDS_PART_PANEL_FREE},
                                   {DlgKind::RadioButton, 1679, EDS_PART_PANEL_FIXED},
                                   {DlgKind::Static, -1, EDS_PART_PANEL_ANGLE},
                                   {DlgKind::Edit, 1685, 0},
                                   {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                   {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                   {DlgKind::RadioButton, 1680, EDS_PART_PANEL_FREE},
                                   {DlgKind::RadioButton, 1681, EDS_PART_PANEL_FIXED},
                                   {DlgKind::CheckBox, 1086, EDS_PART_PANEL_MIRROR},
                                   {DlgKind::RadioButton, 1682, EDS_PART_PANEL_FREE},
                                   {DlgKind::RadioButton, 1683, EDS_PART_PANEL_FIXED},
                                   {DlgKind::Static, -1, EDS_TEXT_PANEL_TO_ACTIVE},  // too wide for a box's own text
                                   {DlgKind::CheckBox, 1087, 0}});
  // The mirror is an edit field here and not a check box, because TxPlacePanel writes ON or OFF
  // into it and toggles it when it takes the focus. The mode list has no lines of its own;
  // ShowModes fills it.
  static const PanelTemplate tx(kTxPlaceTemplate, 56,
                                {{DlgKind::Static, -1, EDS_TEXT_PANEL_MODE},
                                 {DlgKind::ListBox, 1272, 0},
                                 {DlgKind::Static, -1, EDS_TEXT_PANEL_ANGLE},
                                 {DlgKind::Edit, 1083, 0},
                                 {DlgKind::PushButton, 1088, EDS_PART_PANEL_UP},
                                 {DlgKind::PushButton, 10880, EDS_PART_PANEL_DOWN},
                                 {DlgKind::RadioButton, 1268, EDS_PART_PANEL_FREE},
                                 {DlgKind::RadioButton, 1269, EDS_PART_PANEL_FIXED},
                                 {DlgKind::Static, -1, EDS_PART_PANEL_MIRROR},
                                 {DlgKind::Edit, 1084, 0},
                                 {DlgKind::RadioButton, 1270, EDS_PART_PANEL_FREE},
                                 {DlgKind::RadioButton, 1271, EDS_PART_PANEL_FIXED},
                                 {DlgKind::Static, -1, EDS_TEXT_PANEL_CHAR_HEIGHT},
                                 {DlgKind::Edit, 1039, 0}});
  // The panel number can be ignored, since this template and the move template serve one panel
  // each.
  PANEL_RegisterWindow(kTextPlaceTemplate, {&place.Template(), [](int, PanelRecord*) { return TextPanelProc(kTextPlacePanelNo); }});
  PANEL_RegisterWindow(kTextMoveTemplate, {&move.Template(), [](int, PanelRecord*) { return TextPanelProc(kTextMovePanelNo); }});
  // Panels 2 and 3 share this template, so the number decides: 3 gives the part-name procedure and
  // any other number the assign-name one, which means the result is never null.
  PANEL_RegisterWindow(kTxPlaceTemplate, {&tx.Template(), [](int number, PanelRecord*) {
                         return TextPanelProc(number == kPartTxPanelNo ? kPartTxPanelNo : kAsnTxPanelNo);
                       }});
}
