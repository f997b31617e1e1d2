// The number-update panels of the signal commands: 60 (via numbers of vias
// and pins), 61 (line numbers of signal lines) and 62 (defined-via numbers
// of vias, pins and figure vias). Each offers the target switch ("対象指定":
// only elements carrying the number before), the numbers before and after
// the update, and the pick mode; a mode change answers the waiting request
// (kind 7, value 0) and the command reads the mode from the record.
#pragma once
#include <cstdint>
#include <memory>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"

inline constexpr int kSigViaNoPanelNo = 60, kSigLineNoPanelNo = 61, kSigDefViaNoPanelNo = 62;
inline constexpr int kSigViaNoTemplate = 271, kSigLineNoTemplate = 272, kSigDefViaNoTemplate = 273;

// The controls: target switch, number before, number after, mode buttons.
struct SigNoPanelIds {
  int target, before, after;
  int modes[4];  // single, box, chain, whole net (0: none)
};
inline constexpr SigNoPanelIds kSigViaNoIds{1662, 1663, 1664, {1665, 1666, 0, 0}};
inline constexpr SigNoPanelIds kSigLineNoIds{1667, 1668, 1669, {1670, 1671, 1672, 1673}};
inline constexpr SigNoPanelIds kSigDefViaNoIds{1672, 1673, 1674, {1675, 1676, 0, 0}};

// The main window's record (a record of the process while there is no
// main window, as in tests of the panels alone).
SigNoUpdateSettings* SigNoUpdate_Settings();

// The commands' getters: the target flag (0 while "対象指定" is off), the
// numbers before and after; and every control of the panel on or off (the
// number before only while the target switch is on).
int32_t SigViaNoPanel_GetTarget();
int32_t SigViaNoPanel_GetBefore();
int32_t SigViaNoPanel_GetAfter();
void SigViaNoPanel_Enable(plat::Hwnd panel, int on);
int32_t SigLineNoPanel_GetTarget();
int32_t SigLineNoPanel_GetBefore();
int32_t SigLineNoPanel_GetAfter();
void SigLineNoPanel_Enable(plat::Hwnd panel, int on);
int32_t SigDefViaNoPanel_GetTarget();
int32_t SigDefViaNoPanel_GetBefore();
int32_t SigDefViaNoPanel_GetAfter();
void SigDefViaNoPanel_Enable(plat::Hwnd panel, int on);

// The no-removal switch, on while the defined-via-number update of vias
// runs: panel 62 then refuses -1 as the number after. Mode 1 reads it; any
// other mode stores value and gives 0.
int32_t SigDefViaNoUpdate_NoRemoval(int mode, int32_t value);

// The procedure of panel 60, 61 or 62.
std::unique_ptr<PanelProc> SigNoPanelProc(int number);
void SigNoPanelWindows_Register();
