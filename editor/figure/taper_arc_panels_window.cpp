// Templates of the arc-taper panels (16, 17, 74) and the surface-mount taper
// panel (103), and their registration.
#include "editor/figure/taper_arc_panels_window.h"

#include <memory>
#include <vector>

#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

namespace {

using zev::DlgKind;

// Describes four option panels as lists of control rows and registers each under its template
// number with a function that makes its handler. The three arc-taper panels share one row builder,
// whose two flags add the optional blocks; the surface-mount panel lists its own rows. The control
// ids in the rows are the ones the handlers use to fill controls and recognise events, so both
// sides must change together.
constexpr int kColumn = 52;

// The rows of the arc-taper panels: the value, then (panel 74) the via kind,
// the via and line numbers, then (17, 74) the error output.
std::vector<PanelRow> ArcTaperRows(bool errors, bool viaKinds) {
  // One edit box serves both radio buttons: the handler shows the length or the radius in it,
  // whichever mode is chosen.
  std::vector<PanelRow> rows = {{DlgKind::GroupBox, -1, 0, false, 2},
                                {DlgKind::RadioButton, kTaperByLength, EDS_PANEL_TAPER_LENGTH},
                                {DlgKind::RadioButton, kTaperByRadius, EDS_FIG_PANEL_TAPER_R},
                                {DlgKind::Edit, kTaperValueEdit, 0}};
  // The kind chosen here decides which table limits the via number below, and changing it resets
  // that number to 0.
  if (viaKinds)
    rows.insert(rows.end(), {{DlgKind::GroupBox, -1, 0, false, 2},
                             {DlgKind::RadioButton, kTaperVia, EDS_PANEL_VIA_WIDE},
                             {DlgKind::RadioButton, kTaperDefVia, EDS_PANEL_DEF_VIA}});
  rows.insert(rows.end(), {{DlgKind::Static, -1, EDS_PANEL_VIA_NO},
                           {DlgKind::Edit, kTaperViaNoEdit, 0},
                           {DlgKind::Static, -1, EDS_PANEL_LINE_NO},
                           {DlgKind::Edit, kTaperLineNoEdit, 0}});
  if (errors)
    rows.insert(rows.end(), {{DlgKind::CheckBox, kTaperErrorOut, EDS_FIG_PANEL_ERR_OUT},
                             {DlgKind::Static, -1, EDS_FIG_PANEL_LEVEL},
                             {DlgKind::ComboBox, kTaperErrorLevel, 0},
                             {DlgKind::Static, -1, EDS_FIG_PANEL_LINE_NO},
                             {DlgKind::ComboBox, kTaperErrorLineNo, 0}});
  // The row count is 8 with neither flag, 13 with errors alone and 16 with both.
  return rows;
}

// Make is a template argument, so the lambda needs no capture and each panel gets its own maker.
template <std::unique_ptr<PanelProc> (*Make)(PanelRecord*)>
PanelWindowDef Def(const PanelTemplate& t) {
  return {&t.Template(), [](int, PanelRecord* r) { return Make(r); }};
}

}  // namespace

void TaperArcPanelWindows_Register() {
  // The definitions hold the address of the template, so these objects are static and outlive the
  // call.
  static const PanelTemplate single(kArcTaperTemplate, kColumn, ArcTaperRows(false, false));
  static const PanelTemplate box(kArcTaperErrTemplate, kColumn, ArcTaperRows(true, false));
  static const PanelTemplate signal(kArcTaperViaTemplate, kColumn, ArcTaperRows(true, true));
  // The error controls reuse the arc-taper ids because the same ErrorOutput code serves them.
  static const PanelTemplate smd(kSmdTaperTemplate, kColumn,
                                 {{DlgKind::Static, -1, EDS_FIG_PANEL_TAPER_LENGTH},
                                  {DlgKind::Edit, kSmdTaperLength, 0},
                                  {DlgKind::Static, kSmdTaperWidthLabel, EDS_FIG_PANEL_TAPER_WIDTH},
                                  {DlgKind::Edit, kSmdTaperWidth, 0},
                                  {DlgKind::GroupBox, -1, 0, false, 2},
                                  {DlgKind::RadioButton, kSmdTaperSingle, EDS_PANEL_SINGLE_HALF},
                                  {DlgKind::RadioButton, kSmdTaperBox, EDS_PANEL_BOX},
                                  {DlgKind::CheckBox, kTaperErrorOut, EDS_FIG_PANEL_ERR_OUT},
                                  {DlgKind::Static, -1, EDS_FIG_PANEL_LEVEL},
                                  {DlgKind::ComboBox, kTaperErrorLevel, 0},
                                  {DlgKind::Static, -1, EDS_FIG_PANEL_LINE_NO},
                                  {DlgKind::ComboBox, kTaperErrorLineNo, 0}});
  // Flags and maker must agree: ArcTaperViaPanelProc, for instance, sets both errors and viaKinds,
  // matching ArcTaperRows(true, true).
  PANEL_RegisterWindow(kArcTaperTemplate, Def<ArcTaperPanelProc>(single));
  PANEL_RegisterWindow(kArcTaperErrTemplate, Def<ArcTaperErrPanelProc>(box));
  PANEL_RegisterWindow(kArcTaperViaTemplate, Def<ArcTaperViaPanelProc>(signal));
  PANEL_RegisterWindow(kSmdTaperTemplate, Def<SmdTaperPanelProc>(smd));
}
