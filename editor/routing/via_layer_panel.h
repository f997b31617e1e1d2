// The VIA layer panel (65) of direct connect: the VIA layer a pin or VIA is
// connected to, thermal ("結線") or clear ("未結線"), forced ("強制") or
// automatic ("自動"). Its record (ViaLayerPanelRec) lives in the panel part
// of the main window's record; the command reads it at every pick. The
// panel answers nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/panel_proc.h"
#include "editor/shell/sig_panel_records.h"

struct DDMContext;

inline constexpr int kViaLayerPanelNo = 65;
inline constexpr int kViaLayerTemplate = 276;

enum : int {
  kViaLayerForced = 1691,
  kViaLayerAutomatic = 1692,
  kViaLayerConnected = 1693,
  kViaLayerList = 1694,
  kViaLayerUnconnected = 1695,
};

// The record of the main window (a record of the process while there is no
// main window, as in tests of the panel alone), and a copy of it, each word
// read once.
ViaLayerPanelRec* ViaLayerPanel_Rec();
ViaLayerPanelRec ViaLayerPanel_Snapshot();

// The list's rows: every VIA layer 1-128 of a signal level (data type 2 or
// 15) with a layer number above 0, as "%3d %s" (layer number, VIA level
// name, CP932), with the VIA layer's table number of each row.
struct ViaLayerRows {
  std::vector<std::string> lines;
  std::vector<int32_t> layers;
};
ViaLayerRows ViaLayerRowsFill(DDMContext* ctx);
// The table number of the VIA layer in row 'row' of the list; 0 when the row
// is none of it (no selection).
int32_t ViaLayerPanel_GetSelLayer(const ViaLayerRows& rows, int row);

std::unique_ptr<PanelProc> ViaLayerPanelProc();
void ViaLayerPanelWindow_Register();
