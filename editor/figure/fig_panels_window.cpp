// Templates of the circle, oval, chamfer, fillet, offset, line-join,
// intersection, corner and clearance panels, and their registration.
#include "editor/figure/fig_panels_window.h"

#include <memory>

#include "editor/figure/fig_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

namespace {

using zev::DlgKind;

// Handed to all eight templates below, so a change here alters every one of these panels alike.
constexpr int kColumn = 52;

// Make is a template argument, not a parameter, so the lambda captures nothing and each panel's
// factory is fixed at compile time. The result holds a pointer obtained from t, so t has to
// outlive every use of the definition; the callers pass function-local statics for that reason.
template <std::unique_ptr<PanelProc> (*Make)(PanelRecord*)>
PanelWindowDef Def(const PanelTemplate& t) {
  // The panel number is dropped here, so this helper suits only a template that serves a single
  // panel.
  return {&t.Template(), [](int, PanelRecord* r) { return Make(r); }};
}

}  // namespace

// Builds eight templates once, as statics that live until the program ends, then registers each
// under its template number with a factory that turns a panel record into the matching procedure.
// Eight templates cover nine panels, because circle and oval share one.
void FigPanelWindows_Register() {
  static const PanelTemplate radius(kCircleTemplate, kColumn,
                                    {{DlgKind::Static, -1, EDS_FIG_PANEL_RADIUS}, {DlgKind::Edit, kFigRadiusEdit, 0}});
  static const PanelTemplate chamfer(kChamferTemplate, kColumn,
                                     {{DlgKind::Static, -1, EDS_FIG_PANEL_CHAMFER},
                                      {DlgKind::Edit, kFigChamferEdit, 0},
                                      {DlgKind::GroupBox, -1, 0, false, 2},
                                      {DlgKind::RadioButton, kFigChamferSingle, EDS_PANEL_SINGLE},
                                      {DlgKind::RadioButton, kFigChamferBox, EDS_PANEL_BOX}});
  static const PanelTemplate fillet(kFilletTemplate, kColumn,
                                    {{DlgKind::Static, -1, EDS_FIG_PANEL_FILLET},
                                     {DlgKind::Edit, kFigFilletEdit, 0},
                                     {DlgKind::GroupBox, -1, 0, false, 2},
                                     {DlgKind::RadioButton, kFigFilletSingle, EDS_PANEL_SINGLE},
                                     {DlgKind::RadioButton, kFigFilletBox, EDS_PANEL_BOX}});
  static const PanelTemplate offset(kCOffsetTemplate, kColumn,
                                    {{DlgKind::Static, -1, EDS_FIG_PANEL_OFFSET}, {DlgKind::Edit, kFigOffsetEdit, 0}});
  // Unlike the captions of the other templates, which use -1, these two have ids of their own and
  // can be addressed singly.
  static const PanelTemplate join(kLineJoinTemplate, kColumn,
                                  {{DlgKind::Static, kFigJoinCaption1, EDS_FIG_PANEL_FIGURE1},
                                   {DlgKind::Edit, kFigJoinFigure1, 0},
                                   {DlgKind::Static, kFigJoinCaption2, EDS_FIG_PANEL_FIGURE2},
                                   {DlgKind::Edit, kFigJoinFigure2, 0}});
  // Box comes before Single here, the reverse of chamfer and fillet, and the ids follow: 1632 is
  // Box and 1633 Single, while chamfer has 1651 for Single and 1652 for Box.
  static const PanelTemplate intersection(kIntersectionTemplate, kColumn,
                                          {{DlgKind::GroupBox, -1, 0, false, 2},
                                           {DlgKind::RadioButton, kFigIntersectBox, EDS_PANEL_BOX},
                                           {DlgKind::RadioButton, kFigIntersectSingle, EDS_PANEL_SINGLE}});
  // The clearance check box and edit carry the same ids as in the clearance template below; ids
  // need to be unique only within one window.
  static const PanelTemplate corner(kCornerTemplate, kColumn,
                                    {{DlgKind::CheckBox, kFigLineSelect, EDS_FIG_PANEL_LINE_SELECT},
                                     {DlgKind::CheckBox, kFigClearanceCheck, EDS_PANEL_CLEARANCE},
                                     {DlgKind::Edit, kFigClearanceEdit, 0}});
  static const PanelTemplate clearance(kClearanceTemplate, kColumn,
                                       {{DlgKind::CheckBox, kFigClearanceCheck, EDS_PANEL_CLEARANCE},
                                        {DlgKind::Edit, kFigClearanceEdit, 0}});
  // Template 154 serves the circle (7) and the oval (12) panels.
  PANEL_RegisterWindow(kCircleTemplate, {&radius.Template(), [](int number, PanelRecord* r) {
                                           // Number 12 gets the oval procedure; 7, like any other
                                           // number, gets the circle's.
                                           return number == kOvalPanelNo ? OvalPanelProc(r) : CirclePanelProc(r);
                                         }});
  PANEL_RegisterWindow(kChamferTemplate, Def<ChamferPanelProc>(chamfer));
  PANEL_RegisterWindow(kFilletTemplate, Def<FilletPanelProc>(fillet));
  PANEL_RegisterWindow(kCOffsetTemplate, Def<COffsetPanelProc>(offset));
  PANEL_RegisterWindow(kLineJoinTemplate, Def<LineJoinPanelProc>(join));
  PANEL_RegisterWindow(kIntersectionTemplate, Def<IntersectionPanelProc>(intersection));
  PANEL_RegisterWindow(kCornerTemplate, Def<CornerPanelProc>(corner));
  PANEL_RegisterWindow(kClearanceTemplate, Def<ClearancePanelProc>(clearance));
}
