// The text steps of the wiring-layer pass (drc_pass_wiring.cpp).
#pragma once
#include <cstdint>

struct DrcRunState;
class ProgressPort;

// The board texts of the layer's wiring levels and the placed parts' texts on
// the current level, each expanded into strokes and checked against the
// layer's copper. Always 1.
int DrcPass_WiringTexts(DrcRunState& run, ProgressPort* window, int16_t layer, int16_t viaLayer,
                        const char* reportPath);
