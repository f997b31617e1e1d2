// The signal taper panels' templates.
#include "editor/routing/sig_taper_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Builds the two taper panel layouts and registers each under its template number with a factory
// for its procedure. The templates are static, so they are built on the first call and the
// registered pointers to them stay valid afterwards.
void SigTaperPanelWindows_Register() {
  using zev::DlgKind;
  // The last number of each group box equals the count of entries that follow it up to the next
  // group: 3 for the first, then 4, 1 and 2. Adding or removing a control means adjusting it.
  static const PanelTemplate taper(kSigTaperTemplate, 52,
                                   {{DlgKind::GroupBox, 1769, 0, false, 3},
                                    {DlgKind::CheckBox, kSigTaperSmooth, EDS_PANEL_SMOOTH},
                                    {DlgKind::Static, -1, EDS_PANEL_TAPER_LENGTH},
                                    {DlgKind::Edit, kSigTaperLength, 0},
                                    {DlgKind::GroupBox, kSigTaperViaGroup, EDS_PANEL_VIA_NO_GROUP, false, 4},
                                    {DlgKind::RadioButton, kSigTaperVia, EDS_PANEL_VIA_WIDE},
                                    {DlgKind::RadioButton, kSigTaperDefVia, EDS_PANEL_DEF_VIA},
                                    {DlgKind::Static, kSigTaperNumberGroup, 0},
                                    {DlgKind::Edit, kSigTaperNumber, 0},
                                    {DlgKind::GroupBox, kSigTaperLineGroup, EDS_PANEL_LINE_NO_GROUP, false, 1},
                                    {DlgKind::Edit, kSigTaperLine, 0},
                                    {DlgKind::GroupBox, 1705, 0, false, 2},
                                    {DlgKind::RadioButton, kSigTaperSingle, EDS_PANEL_SINGLE_HALF},
                                    {DlgKind::RadioButton, kSigTaperBox, EDS_PANEL_BOX}});
  // Uses the same two button ids as the full panel, so one id table serves both.
  static const PanelTemplate mode(kSigTaperDelTemplate, 52,
                                  {{DlgKind::GroupBox, -1, 0, false, 2},
                                   {DlgKind::RadioButton, kSigTaperSingle, EDS_PANEL_SINGLE_HALF},
                                   {DlgKind::RadioButton, kSigTaperBox, EDS_PANEL_BOX}});
  PANEL_RegisterWindow(kSigTaperTemplate,
                       {&taper.Template(), [](int, PanelRecord*) { return SigTaperPanelProc(false); }});
  // The factory makes a new procedure at each call; true limits it to the mode.
  PANEL_RegisterWindow(kSigTaperDelTemplate,
                       {&mode.Template(), [](int, PanelRecord*) { return SigTaperPanelProc(true); }});
}
