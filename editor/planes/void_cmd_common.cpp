// The void commands' engine seam.
#include "editor/planes/void_cmd_common.h"

namespace {
VoidCmdEngine gEngine;
}  // namespace

VoidCmdEngine& VoidCmd_Engine() { return gEngine; }
void VoidCmd_SetEngineForTest(const VoidCmdEngine* engine) { gEngine = engine ? *engine : VoidCmdEngine{}; }
