// The routing panels' templates: a column of controls each, the level list
// under its group box at the top.
#include "editor/routing/route_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

// Describes the controls of the three routing panels and registers each description together with
// a function that makes the panel's handler. The descriptions are static: they are built on the
// first call and stay in place, because the registration is given their addresses. The control ids
// tie the two sides together, as the RoutePanel made by RoutePanelProc fills the controls and
// tells their events apart by the same ids. Labels and the group box have the id -1, since no code
// addresses them, and lists and edit fields have no text of their own here, as the handler writes
// it.
void RoutePanelWindows_Register() {
  using zev::DlgKind;
  // The hold button's text here is only its first one: ShowSwitches puts the confirm text on it
  // while the hold mode is on, and the hold text back when it is off.
  static const PanelTemplate route(kRouteTemplate, 56,
                                   {{DlgKind::GroupBox, -1, EDS_LEVEL_PANEL_LEVELS, false, 1},
                                    {DlgKind::ListBox, kRouteLevelList, 0},
                                    {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                    {DlgKind::Edit, kRouteNetName, 0},
                                    {DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                    {DlgKind::Edit, kRouteLength, 0},
                                    {DlgKind::CheckBox, kRouteAutoScale, EDS_ROUTE_PANEL_AS},
                                    {DlgKind::CheckBox, kRouteHoldMode, EDS_ROUTE_PANEL_RES},
                                    {DlgKind::CheckBox, kRouteContrast, EDS_ROUTE_PANEL_CON},
                                    {DlgKind::CheckBox, kRouteAngleLock, EDS_ROUTE_PANEL_AL},
                                    {DlgKind::CheckBox, kRouteDrc, EDS_ROUTE_PANEL_DRC},
                                    {DlgKind::PushButton, kRouteHoldButton, EDS_LEVEL_PANEL_HOLD},
                                    {DlgKind::CheckBox, kRouteClearanceOn, EDS_PANEL_CLEARANCE},
                                    {DlgKind::Edit, kRouteClearance, 0},
                                    {DlgKind::PushButton, kRouteAsButton, EDS_LEVEL_PANEL_AS}});
  // This one has neither the hold button nor the auto-scale button, and Create disables the two
  // check boxes that go with them. The ratsnest switch is here alone, and Command ignores its id
  // for the other templates.
  static const PanelTemplate cont(kContRouteTemplate, 56,
                                  {{DlgKind::GroupBox, -1, EDS_LEVEL_PANEL_LEVELS, false, 1},
                                   {DlgKind::ListBox, kRouteLevelList, 0},
                                   {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                   {DlgKind::Edit, kRouteNetName, 0},
                                   {DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                   {DlgKind::Edit, kRouteLength, 0},
                                   {DlgKind::CheckBox, kRouteAutoScale, EDS_ROUTE_PANEL_AS},
                                   {DlgKind::CheckBox, kRouteHoldMode, EDS_ROUTE_PANEL_RES},
                                   {DlgKind::CheckBox, kRouteContrast, EDS_ROUTE_PANEL_CON},
                                   {DlgKind::CheckBox, kRouteAngleLock, EDS_ROUTE_PANEL_AL},
                                   {DlgKind::CheckBox, kRouteDrc, EDS_ROUTE_PANEL_DRC},
                                   {DlgKind::CheckBox, kRouteClearanceOn, EDS_PANEL_CLEARANCE},
                                   {DlgKind::Edit, kRouteClearance, 0},
                                   {DlgKind::CheckBox, kRouteRatsGenerate, EDS_ROUTE_PANEL_RATS}});
  // No level list and no angle lock here. The clearance has a label in place of the check box, and
  // its field is kRoutePairClearance, whose value Command stores apart from that of
  // kRouteClearance. The second name and length fields are written only for this template.
  static const PanelTemplate pair(kPairRouteTemplate, 56,
                                  {{DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                   {DlgKind::Edit, kRouteNetName, 0},
                                   {DlgKind::Edit, kRouteNetName2, 0},
                                   {DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                   {DlgKind::Edit, kRouteLength, 0},
                                   {DlgKind::Edit, kRouteLength2, 0},
                                   {DlgKind::CheckBox, kRouteAutoScale, EDS_ROUTE_PANEL_AS},
                                   {DlgKind::CheckBox, kRouteHoldMode, EDS_ROUTE_PANEL_RES},
                                   {DlgKind::CheckBox, kRouteContrast, EDS_ROUTE_PANEL_CON},
                                   {DlgKind::CheckBox, kRouteDrc, EDS_ROUTE_PANEL_DRC},
                                   {DlgKind::PushButton, kRouteHoldButton, EDS_LEVEL_PANEL_HOLD},
                                   {DlgKind::Static, -1, EDS_PANEL_CLEARANCE},
                                   {DlgKind::Edit, kRoutePairClearance, 0},
                                   {DlgKind::PushButton, kRouteAsButton, EDS_LEVEL_PANEL_AS}});
  // The template id stands twice in each registration and must be the same in both places: the
  // first chooses the controls, the second how RoutePanel treats them.
  PANEL_RegisterWindow(kRouteTemplate, {&route.Template(), [](int number, PanelRecord*) {
                         return RoutePanelProc(kRouteTemplate, number);
                       }});
  PANEL_RegisterWindow(kContRouteTemplate, {&cont.Template(), [](int number, PanelRecord*) {
                         return RoutePanelProc(kContRouteTemplate, number);
                       }});
  PANEL_RegisterWindow(kPairRouteTemplate, {&pair.Template(), [](int number, PanelRecord*) {
                         return RoutePanelProc(kPairRouteTemplate, number);
                       }});
}
