// The option panels of the arc-taper commands (16 single, 17 by box with the
// error output, 74 signal lines by box with the via or defined-via choice)
// and of the surface-mount taper commands (103), on the shared taper values
// (TaperPanelValues, editor/figure/fig_panel_records.h). Their values are
// mirrored in the figure-line class page; panel 103's mode and width in the
// common settings page.
#pragma once
#include <memory>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"

struct DDMContext;

inline constexpr int kArcTaperPanelNo = 16, kArcTaperErrPanelNo = 17, kArcTaperViaPanelNo = 74,
                     kSmdTaperPanelNo = 103;
inline constexpr int kArcTaperTemplate = 179, kArcTaperErrTemplate = 202, kArcTaperViaTemplate = 287,
                     kSmdTaperTemplate = 449;

enum TaperPanelControl : int {
  kTaperByLength = 1215,
  kTaperByRadius = 1216,
  kTaperVia = 1217,
  kTaperDefVia = 1218,
  kTaperViaNoEdit = 1263,
  kTaperValueEdit = 1264,
  kTaperErrorOut = 1265,
  kTaperLineNoEdit = 1266,
  kTaperErrorLevel = 1267,   // drop-down list of the levels
  kTaperErrorLineNo = 1268,  // drop-down list of the line numbers
  kSmdTaperLength = 1745,
  kSmdTaperSingle = 1749,
  kSmdTaperBox = 1750,
  kSmdTaperWidth = 1753,
  kSmdTaperWidthLabel = 1943,
};

std::unique_ptr<PanelProc> ArcTaperPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> ArcTaperErrPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> ArcTaperViaPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> SmdTaperPanelProc(PanelRecord* record);

// Fill a drop-down list afresh and select the stored number's line (number
// − 1; none for 0): the levels in use by name ("%-32s"), or the line numbers
// in use (" %3d ").
void LevelComboFill(PanelControls& c, int id, DDMContext* ctx, int stored);
void LineNoComboFill(PanelControls& c, int id, DDMContext* ctx, int stored);
