// The small panels of the signal edit commands: corner add and corner move
// (66, 67) with the rubber-band clearance they share with the routing
// panels, the single-or-chain pick of corner delete and rats move (68), the
// parallel move's multiplicity (84) and the net change's auto-scale (97).
#pragma once
#include <cstdint>
#include <memory>

#include "editor/shell/panel_proc.h"

inline constexpr int kCornerAddPanelNo = 66, kCornerMovePanelNo = 67, kChainPickPanelNo = 68,
                     kParallelPanelNo = 84, kNetChangePanelNo = 97;
inline constexpr int kCornerAddTemplate = 277, kCornerMoveTemplate = 278, kChainPickTemplate = 279,
                     kParallelTemplate = 305, kNetChangeTemplate = 441;

enum : int {
  kChainPickSingle = 1892,
  kChainPickChain = 1941,
  kParallelSingle = 1759,
  kParallelMulti = 1760,
};

// Writes the length (design units) as millimetres "%.4lf" into the length
// field of panel panelNo; callable from the command thread.
void SigCornerPanel_ShowLength(int panelNo, int32_t length);

// The procedures. The chain panel reads its pick mode (word 0 of its
// record: 0 single, 1 chain) when it is made.
std::unique_ptr<PanelProc> SigCornerPanelProc(int number);
std::unique_ptr<PanelProc> SigChainPanelProc(int number, PanelRecord* record);
std::unique_ptr<PanelProc> SigParallelPanelProc();
std::unique_ptr<PanelProc> SigNetChangePanelProc(int number);
void SigEditPanelWindows_Register();
