// The engine calls the automatic and the manual void commands make, behind a
// seam tests and benchmarks can replace.
#pragma once
#include "core/void/passes/auto_void.h"
#include "core/void/passes/manual_void.h"

struct VoidCmdEngine {
  decltype(&DDM_AutoVoid) autoVoid = DDM_AutoVoid;
  decltype(&DDM_ManualVoid) manualVoid = DDM_ManualVoid;
};
VoidCmdEngine& VoidCmd_Engine();
// Null puts the engine's own calls back.
void VoidCmd_SetEngineForTest(const VoidCmdEngine* engine);
