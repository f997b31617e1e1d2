// The net edit panel (36) of the direct netlist edits: the net name, the
// rats level and rats line number of new rats lines, the log switch and the
// pick mode (pins or parts). Its record (NetEditPanelRec) lives in the panel
// part of the main window's record. The pick buttons answer the running
// command (kind 7, the pick mode).
//
// Also the two combo fills the signal panels share: the ratsnest levels and
// the line numbers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/panel_proc.h"
#include "editor/shell/sig_panel_records.h"

struct DDMContext;

inline constexpr int kNetEditPanelNo = 36;
inline constexpr int kNetEditTemplate = 418;

enum : int {
  kNetEditName = 1458,
  kNetEditRatsLevel = 1459,
  kNetEditRatsLine = 1460,
  kNetEditLog = 1758,
  kNetEditPickPins = 1891,
  kNetEditPickParts = 1892,
};

// The record of the main window (of the process while there is none).
NetEditPanelRec* NetEditPanel_Rec();
// A copy of the record: each word read once, the name under the lock.
NetEditPanelRec NetEditPanel_Snapshot();
// The name (CP932, up to 64 bytes) into the record and the panel's name
// field; callable from any thread. The first argument is not used.
void NetEditPanel_SetNetName(int, const char* name);
std::string NetEditPanel_NetName();

// A combo's rows, the value each row stands for and the row selected (-1
// none). Lines are CP932.
struct SigComboRows {
  std::vector<std::string> lines;
  std::vector<int32_t> values;
  int selected = -1;
};
// "%4d  %-s " (level number, name) for every used level with a layer and
// data type 14, in level order; the row of *level is selected, or *level
// becomes -1 when it is not listed.
SigComboRows SigPanel_FillRatsLevelCombo(DDMContext* ctx, int16_t* level);
// " %3d " for every line-table entry in use, from 0 (startFlag 1: the
// current value selected, 1 when it is negative) or from 1 (startFlag 0: the
// row showing the current value, the first when it is not above 0).
SigComboRows SigPanel_FillLineCombo(DDMContext* ctx, int32_t current, int startFlag);

std::unique_ptr<PanelProc> NetEditPanelProc();
void NetEditPanelWindow_Register();
