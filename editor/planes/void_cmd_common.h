// What the automatic and the manual void commands share: the void settings
// read from a void panel's record, and the engine calls behind a seam tests
// can replace.
#pragma once
#include "core/void/passes/auto_void.h"
#include "core/void/passes/manual_void.h"
#include "editor/shell/plane_panel_records.h"

// The panel's record as the void engine takes it (each field read once).
VoidSettings VoidCmd_Settings(const VoidPanelParam& p);

// The engine calls the commands make. Tests put their own; null puts the
// engine's back.
struct VoidCmdEngine {
  decltype(&DDM_AutoVoid) autoVoid = DDM_AutoVoid;
  decltype(&DDM_ManualVoid) manualVoid = DDM_ManualVoid;
};
VoidCmdEngine& VoidCmd_Engine();
void VoidCmd_SetEngineForTest(const VoidCmdEngine* engine);
