// The models of the plane and void option panels: their records in the main
// window's panel part, what each control does to them, to the plane class
// page and to the system table's plane-check switches, the texts the panels
// show, and the values they send the running command. Qt-free; the panel
// windows (plane_*_panel_window) hand every event here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "editor/shell/plane_panel_records.h"
#include "platform/msgbox.h"

struct DDMContext;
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
};

// Enables or disables the eleven mode buttons of the shown plane edit panel.
void PlaneEditPanel_Enable(plat::Hwnd panel, int enable);

class PanelProc;
std::unique_ptr<PanelProc> PlaneEditPanelProc();
std::unique_ptr<PanelProc> HatchAnglePanelProc(bool circle);
std::unique_ptr<PanelProc> PlaneNetNamePanelProc();
std::unique_ptr<PanelProc> HatchDispPanelProc();

// Texts shown: sizes "%7.3lf", in the "C" numeric form.
std::string PlanePanels_Format(const char* format, double v);
