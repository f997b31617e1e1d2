// The signal copy panel's template.
#include "editor/routing/sig_copy_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Hands the shell the signal copy panel's layout together with the function that makes its
// procedure. The layout is built on the first call and lasts until the program ends; the procedure
// is made when the shell calls the lambda, from the panel record passed in, and the number passed
// with it is ignored.
void SigCopyPanelWindow_Register() {
  using zev::DlgKind;
  // Static because the registration below takes the template by address, and a plain local would
  // be gone once this function returns.
  static const PanelTemplate panel(kSigCopyTemplate, 56,
                                   {{DlgKind::Static, -1, EDS_SIG_COPY_PANEL_COUNT},
                                    {DlgKind::Edit, kSigCopyCountEdit, 0},
                                    {DlgKind::GroupBox, -1, 0, false, 3},
                                    {DlgKind::RadioButton, kSigCopyChainRadio, EDS_SIG_COPY_PANEL_CHAIN},
                                    {DlgKind::RadioButton, kSigCopyBoxRadio, EDS_SIG_COPY_PANEL_BOX},
                                    {DlgKind::RadioButton, kSigCopyPolygonRadio, EDS_SIG_COPY_PANEL_POLYGON},
                                    {DlgKind::GroupBox, -1, EDS_SIG_COPY_PANEL_MODE, false, 3},
                                    {DlgKind::RadioButton, kSigCopyCurNetRadio, EDS_SIG_COPY_PANEL_CUR_NET},
                                    {DlgKind::RadioButton, kSigCopySameNetRadio, EDS_SIG_COPY_PANEL_SAME_NET},
                                    {DlgKind::RadioButton, kSigCopyFigureRadio, EDS_SIG_COPY_PANEL_FIGURE}});
  PANEL_RegisterWindow(kSigCopyTemplate,
                       {&panel.Template(), [](int, PanelRecord* record) { return SigCopyPanelProc(record); }});
}
