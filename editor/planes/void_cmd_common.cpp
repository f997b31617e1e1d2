// The void commands' settings and engine seam.
#include "editor/planes/void_cmd_common.h"

#include <cstring>

#include "core/editops/sig_route_settings.h"

namespace {
VoidCmdEngine gEngine;
}  // namespace

VoidSettings VoidCmd_Settings(const VoidPanelParam& p) {
  VoidSettings s{};
  s.pinClearance = SigLoad(p.clearances[0]);
  s.viaClearance = SigLoad(p.clearances[1]);
  s.lineClearance = SigLoad(p.clearances[2]);
  s.fillClearance = SigLoad(p.clearances[3]);
  s.holeClearance = SigLoad(p.clearances[4]);
  // The net name is written only while no void command waits for it.
  std::memcpy(s.excludedNet, p.netName, sizeof s.excludedNet);
  s.maxPoints = SigLoad(p.maxFigures);
  s.minPerimeter = SigLoad(p.minPerimeter);
  s.hatchAngle = SigLoad(p.carried);
  s.exclusionBits = SigLoad(p.nonTargetBits);
  return s;
}

VoidCmdEngine& VoidCmd_Engine() { return gEngine; }
void VoidCmd_SetEngineForTest(const VoidCmdEngine* engine) { gEngine = engine ? *engine : VoidCmdEngine{}; }
