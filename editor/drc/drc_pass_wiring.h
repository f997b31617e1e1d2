// The wiring-layer pass of the design rule check: for one wiring layer whose
// shapes the conversions have put into the check-shape tables, it runs every
// pair check of the layer's element kinds in a fixed order, writes a phase
// line before each pair of kinds, and polls the progress window's cancel
// button between the steps. The pass itself compares nothing.
#pragma once
#include <cstdint>

struct DrcRunState;
class ProgressPort;

// Checks the layer 'layer' whose pads are on via-layer 'viaLayer' (the via
// layer's recorded level is the pad level every pad check takes). The third
// argument is not used. 'reportPath' receives the phase lines. 1 when every
// step ran, 0 when the user cancelled. The shapes and the design are the run's.
int DrcPass_Wiring(DrcRunState& run, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                   const char* reportPath);
