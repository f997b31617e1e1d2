// The via lock commands' option panel (87): its record's mode word (0 single,
// 1 box), the enabling of its radios, and its procedure.
#pragma once
#include <memory>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"
#include "platform/msgbox.h"

inline constexpr int kViaLockPanelNo = 87;
inline constexpr int kViaLockTemplate = 313;
inline constexpr int kViaLockSingle = 1776, kViaLockBox = 1777;

// Enables (1) or disables (0) both radios of the panel.
void ViaLockPanel_Enable(plat::Hwnd panel, int on);

std::unique_ptr<PanelProc> ViaLockPanelProc(PanelRecord* record);
// Registers the panel's window.
void ViaLockPanelWindow_Register();
