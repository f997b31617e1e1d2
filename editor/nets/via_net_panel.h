// The defined-via placement panel (101): the net-name button and field, the
// list of the levels the placed vias are meant for, and the real-time check
// switch. The list marks its levels in the level table (status bit
// 0x4000000); the selected count and the check switch are the shared signal
// settings' level count and mode word, which the placement command reads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/panel_proc.h"

struct DDMContext;

enum : int {
  kViaNetLevels = 1397,
  kViaNetDrc = 1399,
};

// The lines "%3ld %-32s" (level number, name; CP932) of the levels the panel
// lists, in level order, and which of them are marked. Listed: a layer above
// 0, data type 2 or 15 and a plane polarity. Filling takes the mark off the
// levels that cannot be listed for their layer or data type.
struct ViaNetLevelList {
  std::vector<std::string> lines;
  std::vector<bool> selected;
};
ViaNetLevelList ViaNetLevelListFill(DDMContext* ctx);
// A selection of the list's lines: each line's level is marked or unmarked,
// the count of selected lines goes to the shared settings and the button
// bar's level list is filled again.
void ViaNetLevelListApply(DDMContext* ctx, const std::vector<bool>& selected);
// The level number of the n-th (from 1) level the list shows; 0 when the
// list has fewer.
int16_t LevelListNth(DDMContext* ctx, int32_t n);

std::unique_ptr<PanelProc> ViaNetPanelProc();
void ViaNetPanelWindow_Register();
