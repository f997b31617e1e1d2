// The number-update panels' templates.
#include <initializer_list>
#include <vector>

#include "editor/routing/no_update_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

namespace {

// Builds one panel's rows from its control ids. Each mode text is paired by position with
// ids.modes, so there may be at most four texts, one for each nonzero id.
std::vector<PanelRow> Rows(const SigNoPanelIds& ids, int numberText, std::initializer_list<int> modeTexts) {
  using zev::DlgKind;
  // Rows with id -1 are not addressed by the procedure. The edit boxes get no text here, as
  // NoPanel::Show writes the numbers from the record.
  std::vector<PanelRow> rows{{DlgKind::CheckBox, ids.target, EDS_PANEL_TARGET},
                             {DlgKind::Static, -1, EDS_PANEL_BEFORE},
                             {DlgKind::Static, -1, numberText},
                             {DlgKind::Edit, ids.before, 0},
                             {DlgKind::Static, -1, EDS_PANEL_AFTER},
                             {DlgKind::Static, -1, numberText},
                             {DlgKind::Edit, ids.after, 0},
                             {DlgKind::GroupBox, -1, 0, false, static_cast<int>(modeTexts.size())}};
  int i = 0;
  // The position fixes the mode number: NoPanel stores index + 1, so the second text (box, id 1666
  // for vias) gives mode 2, which NoPick::Catch takes as a box. Reordering the texts would
  // mislabel the modes.
  for (int text : modeTexts) rows.push_back({DlgKind::RadioButton, ids.modes[i++], text});
  return rows;
}

}  // namespace

void SigNoPanelWindows_Register() {
  // Static because the registration below is given the address of the template, which must outlast
  // this call.
  static const PanelTemplate via(kSigViaNoTemplate, 52,
                                 Rows(kSigViaNoIds, EDS_PANEL_VIA_NO, {EDS_PANEL_SINGLE, EDS_PANEL_BOX}));
  static const PanelTemplate line(
      kSigLineNoTemplate, 52,
      Rows(kSigLineNoIds, EDS_PANEL_LINE_NO, {EDS_PANEL_SINGLE, EDS_PANEL_BOX, EDS_PANEL_CHAIN, EDS_SIG_NO_PANEL_NET}));
  static const PanelTemplate defVia(kSigDefViaNoTemplate, 52,
                                    Rows(kSigDefViaNoIds, EDS_SIG_NO_PANEL_DEF_VIA_NO, {EDS_PANEL_SINGLE, EDS_PANEL_BOX}));
  PANEL_RegisterWindow(kSigViaNoTemplate,
                       {&via.Template(), [](int, PanelRecord*) { return SigNoPanelProc(kSigViaNoPanelNo); }});
  // The window is keyed by template number, but the procedure needs the panel number: DefOf would
  // answer 272 with the via panel's definition.
  PANEL_RegisterWindow(kSigLineNoTemplate,
                       {&line.Template(), [](int, PanelRecord*) { return SigNoPanelProc(kSigLineNoPanelNo); }});
  PANEL_RegisterWindow(kSigDefViaNoTemplate,
                       {&defVia.Template(), [](int, PanelRecord*) { return SigNoPanelProc(kSigDefViaNoPanelNo); }});
}
