// The wiring-layer pass: the order of the pair checks of one layer.
#include "editor/drc/drc_pass_wiring.h"

int DrcPass_Wiring(DDMContext*, ProgressPort*, int, int16_t, int16_t, const char*) {
  return 1;
}
