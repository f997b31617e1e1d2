// The corner panels of the signal fillet, chamfer and removal commands:
// fillet (42), chamfer (43), the removals (44) and the pair fillet (100).
// They edit the corner fields of the shared signal settings
// (SigRouteSettings): the single/BOX mode, the fillet and chamfer sizes and
// the removal flags. Only a mode change is answered to the running command
// (kind 7, value 0); the commands read the sizes when they use them.
#pragma once
#include <memory>

#include "editor/shell/panel_proc.h"

inline constexpr int kSigFilletPanelNo = 42, kSigChamferPanelNo = 43, kSigCornerRemovePanelNo = 44,
                     kSigPairFilletPanelNo = 100;
inline constexpr int kSigFilletTemplate = 236, kSigChamferTemplate = 237, kSigCornerRemoveTemplate = 238,
                     kSigPairFilletTemplate = 425;

enum : int {
  kSigCornerSingle = 1512,
  kSigCornerBox = 1513,
  kSigCornerFilletSize = 1514,
  kSigCornerDrc = 1515,       // hidden and disabled
  kSigCornerContrast = 1516,  // hidden and disabled
  kSigCornerChamferSize = 1517,
  kSigCornerPair = 1519,  // hidden, not handled
};

// The environment's size limits the value boxes keep to: fillet and chamfer.
inline constexpr int kSigFilletSizeLimit = 7, kSigChamferSizeLimit = 4;

std::unique_ptr<PanelProc> SigCornerPanelsProc(int templateId);
void SigCornerPanelWindows_Register();
