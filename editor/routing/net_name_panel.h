// The net-name panel (92) of the partial figure-line command: a button that
// chooses a net from the net list, the net's name, and an auto-scale box
// that stays hidden. The chosen net answers the running command (kind 7,
// value 1730, the net number as data).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "editor/shell/panel_proc.h"

inline constexpr int kNetNamePanelNo = 92;
inline constexpr int kNetNameTemplate = 392;
enum : int {
  kNetNameField = 1729,
  kNetNameChoose = 1730,
  kNetNameAutoScale = 1762,
};

// The net's name (blank for 0 or less) into the panel's field; callable
// from any thread. The field's text (CP932).
void SigPartFigPanel_ShowNetName(int32_t netNo);
std::string SigPartFigPanel_NetName();
// The auto-scale box's state, set by the command at its start.
void NetNamePanel_SetAutoScale(int on);
// The choose button on or off; nothing while the panel has no window.
void NetNamePanel_EnableChoose(int on);

std::unique_ptr<PanelProc> NetNamePanelProc();
void NetNamePanelWindow_Register();
