// The routed-result import's option panel (panel 28, template 226) without
// its window: the level mapping and the protected-wiring flag it keeps in its
// record of the main-window state, which the import reads when it starts.
#pragma once
#include <cstdint>

#include "editor/shell/main_state.h"

inline constexpr int kSpinPanelNo = 28;
inline constexpr int kSpinPanelTemplate = 226;
// Controls of the panel.
enum : int { kSpinLayerButton = 1463, kSpinDbConvButton = 1464, kSpinReadProtect = 1465 };

struct SpinSettings {
  int32_t mapping;        // 0 by layer number, 1 by DB-conversion number
  int32_t readProtected;  // 1: protected wires and vias are read
};

// The panel's record in the main-window state (null without one).
PanelRecord* SpinPanel_Record();
// The settings as the record holds them (zeros without a record).
SpinSettings SpinPanel_Settings(const PanelRecord* rec);
// Creation: the protected-wiring flag off; the mapping stays as it is.
void SpinPanel_Create(PanelRecord* rec);
// A click (notification 0) on one of the three controls.
void SpinPanel_Click(PanelRecord* rec, int id);
