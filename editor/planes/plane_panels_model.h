// The models of the plane and void option panels: their records in the main
// window's panel part, what each control does to them, to the plane class
// page and to the system table's plane-check switches, the texts the panels
// show, and the values they send the running command. Qt-free; the panel
// windows (plane_*_panel_window) hand every event here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/void/passes/void_types.h"
#include "editor/shell/plane_panel_records.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;
struct MainWndState;

// The panels' records (null without a main window).
PlanePanelRecords* PlanePanels_Records();

// The true-circle radius in millimetres: the panel's record once the panel
// was made, else the program-wide radius (1.0 mm at start).
double PlanePanels_CircleRadiusMm();
// The program-wide radius, kept across designs (not saved with them).
double PlanePanels_ProgramRadiusMm();
void PlanePanels_SetProgramRadiusMm(double mm);

// Panel numbers and their templates.
inline constexpr int kPlaneEditPanelNo = 5, kPlaneEditTemplate = 292;
inline constexpr int kHatchAnglePanelNo = 6, kHatchAngleTemplate = 194;
inline constexpr int kCirclePlanePanelNo = 98, kCirclePlaneTemplate = 412;
inline constexpr int kPlaneNetNamePanelNo = 88, kPlaneNetNameTemplate = 315;
inline constexpr int kHatchDispPanelNo = 35, kHatchDispTemplate = 219;
inline constexpr int kAutoVoidPanelNo = 34, kAutoVoidTemplate = 211;
inline constexpr int kManualVoidPanelNo = 89, kManualVoidTemplate = 383;
// The void panels' modal dialogs: the non-target net and data, the clearance
// sets.
inline constexpr int kNonTargetNetDialog = 290, kVoidClearanceDialog = 388;

// Controls.
enum : int {
  // plane edit: mode buttons, the size label and field, the check boxes
  kPeCornerMove = 1721, kPeCornerAdd = 1722, kPeCornerDelete = 1723, kPeMakeup = 1726, kPeChainDelete = 1752,
  kPeVoidAdd = 1715, kPeVoidMove = 1716, kPeVoidDelete = 1717, kPeChamfer = 1718, kPeFillet = 1719,
  kPeArcLine = 1720, kPeSizeLabel = 1724, kPeSizeField = 1725, kPePlaneDrc = 1701, kPeShortLine = 1702,
  // hatching angle and true circle
  kHaAngle0 = 1314, kHaAngle90 = 1315, kCpRadiusLabel = -1, kCpRadius = 1091,
  // net name
  kNnAdd = 1782, kNnDelete = 1783, kNnSingle = 1892, kNnBox = 1893,
  // hatching display
  kHdLevels = 1423, kHdOutline = 1424, kHdHatching = 1425,
  // void panels: the five clearance fields (pins, VIAs, lines, planes,
  // holes), the net name with its clear and browse buttons, the largest
  // figure count, the smallest perimeter, the active set's letter, the
  // clearance sets button, the explanation button
  kVpClearPins = 1399, kVpClearVias = 1400, kVpClearLines = 1401, kVpClearPlanes = 1402, kVpClearHoles = 1403,
  kVpNetClear = 1405, kVpNetBrowse = 1406, kVpMaxFigures = 1407, kVpMinPerimeter = 1410, kVpNetName = 1413,
  kVpSetLetter = 1705, kVpHelp = 1745, kVpSets = 1812,
  // manual void only: the selection modes, the additional selection, the
  // target (whole parts or pins)
  kMvBox = 1613, kMvChain = 1614, kMvPolygon = 1615, kMvAddSelect = 1616, kMvParts = 1827, kMvPins = 1828,
};

// ---- the void panels' settings, as the void commands read them ----

// A void panel's record (automatic or manual), read whole.
VoidPanelParam VoidPanels_Read(bool manual);
// The same as the void engine takes it.
VoidSettings VoidPanels_Settings(const VoidPanelParam& p);
// Writes a void panel's record whole (the panels, on the UI thread).
void VoidPanels_Write(bool manual, const VoidPanelParam& p);

// The manual void's choices in the plane class page (null page: 0, nothing
// written): selection mode (0 BOX, 1 chain, 2 polygon), additional selection
// (1 on), target (0 whole parts, 1 pins).
inline constexpr int32_t kVoidSelectBox = 0, kVoidSelectChain = 1, kVoidSelectPolygon = 2;
int32_t PzbGetVoidSelectMode(DataPH* cls);
void PzbSetVoidSelectMode(DataPH* cls, int32_t v);
int32_t PzbGetVoidAddSelect(DataPH* cls);
void PzbSetVoidAddSelect(DataPH* cls, int32_t v);
int32_t PzbGetVoidTarget(DataPH* cls);
void PzbSetVoidTarget(DataPH* cls, int32_t v);

// Enables or disables the eleven mode buttons of the shown plane edit panel.
void PlaneEditPanel_Enable(plat::Hwnd panel, int enable);

class PanelProc;
std::unique_ptr<PanelProc> PlaneEditPanelProc();
std::unique_ptr<PanelProc> HatchAnglePanelProc(bool circle);
std::unique_ptr<PanelProc> PlaneNetNamePanelProc();
std::unique_ptr<PanelProc> HatchDispPanelProc();

// Texts shown: sizes "%7.3lf", in the "C" numeric form.
std::string PlanePanels_Format(const char* format, double v);
