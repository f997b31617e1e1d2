// Values of the run that the element conversions of the design rule check
// read and the run driver sets: the level whose layer is under check and the
// figure-plane offset method. The driver sets them at its start and for
// every layer.
#pragma once
#include <cstdint>

struct DrcConvRun {
  int16_t currentLevel = 0;  // the level whose layer is being checked
  int figPlaneOffset = 0;    // 1: fills are shrunk by half their plane-line width first
};

// The run's values (DrcRun_State().conv).
DrcConvRun& DrcConv_Run();
