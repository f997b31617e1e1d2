// The dimension-text panels (19, 57, 58, 59 on templates 195, 268, 269, 270,
// one shared DimTextRec), the pin-creation panels (13, 14, 15 on 177, 178,
// 182, a PinCreateRec each) and the net-check panel (53 on 266, its
// NetCheckPanelRec and the connection list). The records are in
// pin_net_records.h; the panels wake the running command with answer kind 7.
#pragma once
#include <memory>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"

inline constexpr int kDimLinePanelNo = 19, kLeaderArrowPanelNo = 57, kLeaderViaPanelNo = 58,
                     kLeaderArcPanelNo = 59, kPinCreatePanelNo = 13, kAutoPinPanelNo = 14, kSmdPinPanelNo = 15,
                     kNetCheckPanelNo = 53;
inline constexpr int kDimLineTemplate = 195, kLeaderArrowTemplate = 268, kLeaderViaTemplate = 269,
                     kLeaderArcTemplate = 270, kPinCreateTemplate = 177, kAutoPinTemplate = 178,
                     kSmdPinTemplate = 182, kNetCheckTemplate = 266;

// Control ids. A scroll bar's arrows are two buttons: the bar's id goes up,
// ten times it goes down.
enum DimPinNetControl : int {
  kDimData = 1620, kDimPoint = 1621, kDimWidth = 1622,
  kDimSlant = 1315, kDimAngle = 1320, kDimCentre = 1319,
  kDimDecimals = 1316, kDimDecimalsUp = 1317, kDimDecimalsDown = 13170,
  kDimHeight = 1318, kDimTextLine = 1656, kDimGiven = 1657,
  kDimFlash = 1658, kDimHole = 1660, kDimDiameter = 1661, kDimRadius = 1659,
  kPinInit = 1912, kPinName = 1258, kPinStart = 1259, kPinStep = 1260, kPinPitch = 1261, kPinCount = 1262,
  kPinDefVia = 1554, kPinDefViaName = 1811, kPinDefViaConv = 1701,
  kPinRotation = 1273, kPinRotationUp = 1088, kPinRotationDown = 10880,
  kNetAutoScale = 1640, kNetConnList = 1641, kNetTotal = 1643,
};

// The text-line list's separator.
inline constexpr const char* kDimTextLineSeparator = "---------";

std::unique_ptr<PanelProc> DimLinePanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> LeaderArrowPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> LeaderViaPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> LeaderArcPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> PinCreatePanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> AutoPinPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> SmdPinPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> NetCheckPanelProc(PanelRecord* record);

// The part commands' panel accessors for a command without a panel: the
// getter gives none (0), the setter does nothing.
int32_t PdpInfoNull(void* info);
void PdpInfoNop(void* info);
