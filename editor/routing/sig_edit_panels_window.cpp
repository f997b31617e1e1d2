// The signal edit panels' templates.
#include "editor/routing/route_panels.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Lays out the controls of five panels and registers each layout under its template number,
// together with a callable that makes the matching procedure. Registration takes the address of
// each layout's template, so the layouts are function-local statics that stay alive after the
// return. The control ids are the link to the procedures, which set fields and test commands by
// the same ids; a change to one side has to be made on the other.
void SigEditPanelWindows_Register() {
  using zev::DlgKind;
  // Rows with id -1 are captions and frames that the procedures don't address. The edits get 0
  // where captions have a string, since their text is set at run time.
  static const PanelTemplate cornerAdd(kCornerAddTemplate, 56,
                                       {{DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                        {DlgKind::Edit, kRouteNetName, 0},
                                        {DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                        {DlgKind::Edit, kRouteLength, 0},
                                        {DlgKind::CheckBox, kRouteClearanceOn, EDS_PANEL_CLEARANCE},
                                        {DlgKind::Edit, kRouteClearance, 0}});
  // Repeats the rows of cornerAdd because one procedure class serves both; a control dropped from
  // either would still be written to by CornerPanel.
  static const PanelTemplate cornerMove(kCornerMoveTemplate, 56,
                                        {{DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                         {DlgKind::Edit, kRouteNetName, 0},
                                         {DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                         {DlgKind::Edit, kRouteLength, 0},
                                         {DlgKind::CheckBox, kRouteClearanceOn, EDS_PANEL_CLEARANCE},
                                         {DlgKind::Edit, kRouteClearance, 0}});
  // Length comes before net name here, the reverse of the corner panels. The procedure doesn't
  // depend on the order, as it finds the fields by id.
  static const PanelTemplate chain(kChainPickTemplate, 56,
                                   {{DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                    {DlgKind::Edit, kRouteLength, 0},
                                    {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                    {DlgKind::Edit, kRouteNetName, 0},
                                    {DlgKind::GroupBox, -1, 0, false, 2},
                                    {DlgKind::RadioButton, kChainPickSingle, EDS_ROUTE_PANEL_SINGLE},
                                    {DlgKind::RadioButton, kChainPickChain, EDS_ROUTE_PANEL_CHAIN}});
  // Has no net name or length field, which is why its procedure needs no panel number and doesn't
  // override Refresh.
  static const PanelTemplate parallel(kParallelTemplate, 56,
                                      {{DlgKind::GroupBox, -1, 0, false, 2},
                                       {DlgKind::RadioButton, kParallelSingle, EDS_ROUTE_PANEL_ONE},
                                       {DlgKind::RadioButton, kParallelMulti, EDS_ROUTE_PANEL_MANY}});
  // There is no length field, so NetChangePanel blanks only the net name text.
  static const PanelTemplate netChange(kNetChangeTemplate, 56,
                                       {{DlgKind::CheckBox, kRouteAutoScale, EDS_LEVEL_PANEL_AUTO_SCALE},
                                        {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                        {DlgKind::Edit, kRouteNetName, 0},
                                        {DlgKind::Static, -1, EDS_ROUTE_PANEL_NO_UNDO1},
                                        {DlgKind::Static, -1, EDS_ROUTE_PANEL_NO_UNDO2},
                                        {DlgKind::Static, -1, EDS_ROUTE_PANEL_NO_UNDO3},
                                        {DlgKind::Static, -1, EDS_ROUTE_PANEL_NO_UNDO4}});
  // Captures nothing, so one callable can serve both corner templates; the panel number it
  // receives tells the two apart.
  auto corner = [](int number, PanelRecord*) { return SigCornerPanelProc(number); };
  PANEL_RegisterWindow(kCornerAddTemplate, {&cornerAdd.Template(), corner});
  PANEL_RegisterWindow(kCornerMoveTemplate, {&cornerMove.Template(), corner});
  // The only registration that passes the record on, because ChainPanel takes its starting mode
  // from word 0.
  PANEL_RegisterWindow(kChainPickTemplate, {&chain.Template(), [](int number, PanelRecord* record) {
                         return SigChainPanelProc(number, record);
                       }});
  // Both arguments are ignored, as this panel's choice lives in the shared settings.
  PANEL_RegisterWindow(kParallelTemplate,
                       {&parallel.Template(), [](int, PanelRecord*) { return SigParallelPanelProc(); }});
  PANEL_RegisterWindow(kNetChangeTemplate, {&netChange.Template(), [](int number, PanelRecord*) {
                         return SigNetChangePanelProc(number);
                       }});
}
