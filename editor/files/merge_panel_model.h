// The merge option panel (280), Qt-free: what each control shows and allows,
// and how the controls change the merge options the commands read.
#pragma once
#include <string>

#include "core/exchange/merge_info.h"

// Controls of the panel.
enum MergePanelControl : int {
  MP_ANGLE = 0,    // 1696
  MP_FIGURE = 1,   // 1704 "図形線化"
  MP_PART = 2,     // 1703 "部品化"
  MP_MIRROR = 3,   // 1705 "反射"
  MP_ADD = 4,      // 1835 "する"
  MP_ASSIGN = 5,   // 1834
  MP_CONTROLS = 6,
};

struct MergePanelState {
  bool enabled[MP_CONTROLS];
  bool checked[MP_CONTROLS];
  std::string angleText;
  std::string assignText;
};

// Creation: the options' angle word and three flags zeroed, the assign box off.
void MergePanel_Create(TpwMergeOptions* o, MergePanelState* s);
// Showing: the boxes from the options, the mirror always cleared and allowed
// only with "部品化".
void MergePanel_Show(TpwMergeOptions* o, MergePanelState* s);
// A confirmed angle in degrees (0 to 359.999): kept in thousandths from bit 8,
// the low bits as they were.
void MergePanel_SetAngle(TpwMergeOptions* o, MergePanelState* s, double degrees);
// A confirmed assign text (at most three characters).
void MergePanel_SetAssign(TpwMergeOptions* o, MergePanelState* s, const std::string& text);
// A check box clicked to the new state.
void MergePanel_Click(TpwMergeOptions* o, MergePanelState* s, MergePanelControl box, bool on);
// Enabling while no pick is pending, disabling while one is.
void MergePanelEnable(MergePanelState* s);
void MergePanelDisable(MergePanelState* s);
// The other design's defined vias allow no figure-line merge.
void MergePanelSetFigure(TpwMergeOptions* o, MergePanelState* s);
void MergePanelEnableKinds(MergePanelState* s, bool figure, bool part);
