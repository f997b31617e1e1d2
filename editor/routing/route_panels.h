// The routing panels: make-up routing and route change (29), continuous
// routing (30) and pair routing (95). They edit the shared signal settings
// (SigRouteSettings) and keep several of them in the design's common
// settings page; a change the running command must see is answered to its
// request (kind 7, the control id). The commands write the net name, length
// and hole span fields through the field operations below.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/editops/sig_route_settings.h"
#include "editor/shell/panel_proc.h"

struct DDMContext;

inline constexpr int kRoutePanelNo = 29, kContRoutePanelNo = 30, kPairRoutePanelNo = 95;
inline constexpr int kRouteTemplate = 210, kContRouteTemplate = 239, kPairRouteTemplate = 404;

enum : int {
  kRouteAutoScale = 1393,
  kRouteHoldMode = 1394,  // "RES"
  kRouteContrast = 1395,
  kRouteAngleLock = 1396,
  kRouteLevelList = 1397,
  kRouteDrc = 1399,
  kRouteAsButton = 1401,
  kRouteViaSpan = 1613,
  kRouteNetName = 1614,
  kRouteNetName2 = 1615,
  kRouteLength = 1695,
  kRouteLength2 = 1696,
  kRouteHoldButton = 1702,
  kRouteClearanceOn = 1732,
  kRouteClearance = 1733,
  kRouteRatsGenerate = 1734,
  kRoutePairClearance = 1856,
};

// The record of the main window (a record of the process while there is no
// main window, as in tests of the panels alone).
SigRouteSettings* SigRoute_Settings();

// The routing level list: the signal levels with a layer, each marked
// listed in the level table, the designated ones selected; the count of
// designated levels goes to the record. Applying a selection designates the
// selected levels by position and makes the first the active level.
struct RouteLevelList {
  std::vector<std::string> lines;  // "%3ld %-32s", CP932
  std::vector<bool> selected;
};
RouteLevelList RouteLevelListFill(DDMContext* ctx, SigRouteSettings* s);
void RouteLevelListApply(DDMContext* ctx, const std::vector<bool>& selected, SigRouteSettings* s);

// "%3d-%3d" of the from and to layers of the active (defined) via's drill,
// or seven blanks.
std::string RouteViaSpanText(DDMContext* ctx);

// Field operations of the signal panels, callable from the command thread:
// the panel window shows them at once.
void SigPanel_SetNetName(int panelNo, const char* sjis);
void SigPanel_SetNetName2(int panelNo, const char* sjis);
// The first net-name field alone, without the tip (empty: cleared).
void SigPanel_SetNetText(int panelNo, const char* sjis);
void SigPanel_ClearNetTip();
void SigPanel_ClearNetTip2();
void SigPanel_EnableLength(int panelNo, int on);
void SigPanel_ShowLength(int panelNo, int32_t length);
void SigPanel_ShowLength2(int panelNo, int32_t length);
// Shows what the commands wrote into panel panelNo's fields (from its
// refresh, on the UI thread); forgets it (at the panel's creation).
void SigPanel_ShowFields(PanelControls& c, int panelNo, bool pair);
void SigPanel_ClearFields(int panelNo);
// Refills the panel's level list and hole span from the command's design.
void SigPanel_ShowViaSpan(DDMContext* ctx, int panelNo);
// Shows a routing panel from the command thread, its list filled from the
// command's design.
int RoutePanel_Show(DDMContext* ctx, int panelNo);

std::unique_ptr<PanelProc> RoutePanelProc(int templateId, int number);
void RoutePanelWindows_Register();
