// The assign text check panel's template, registered with the shell: the
// level to check, the two counts, the angle list, the two result lists, the
// marker switch with its level and line, and the sort switch.
#include "editor/nets/text_check_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

void TextCheckPanelWindow_Register() {
  using zev::DlgKind;
  static const PanelTemplate check(kTextCheckTemplate, 56,
                                   {{DlgKind::ComboBox, kTxChkLevel, 0},
                                    {DlgKind::Static, -1, EDS_TXCHK_PANEL_MIRROR_OFF},
                                    {DlgKind::Static, kTxChkUnmirrored, 0},
                                    {DlgKind::Static, -1, EDS_TXCHK_PANEL_MIRROR_ON},
                                    {DlgKind::Static, kTxChkMirrored, 0},
                                    {DlgKind::Static, -1, EDS_TXCHK_PANEL_ANGLE},
                                    {DlgKind::ListBox, kTxChkAngles, 0},
                                    {DlgKind::Static, -1, EDS_TXCHK_PANEL_MISSING},
                                    {DlgKind::ListBox, kTxChkMissing, 0},
                                    {DlgKind::Static, -1, EDS_TXCHK_PANEL_DUPLICATE},
                                    {DlgKind::ListBox, kTxChkDuplicate, 0},
                                    {DlgKind::CheckBox, kTxChkMarkers, EDS_TXCHK_PANEL_MARKERS},
                                    {DlgKind::ComboBox, kTxChkMarkerLevel, 0},
                                    {DlgKind::ComboBox, kTxChkMarkerLine, 0},
                                    {DlgKind::CheckBox, kTxChkSort, EDS_TXCHK_PANEL_SORT}});
  PANEL_RegisterWindow(kTextCheckTemplate, {&check.Template(), [](int, PanelRecord*) { return TextCheckPanelProc(); }});
}
