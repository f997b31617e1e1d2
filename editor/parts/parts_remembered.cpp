// The parts area's remembered settings (see parts_remembered.h).
#include "editor/parts/parts_remembered.h"

PartsRemembered& PARTS_Remembered() {
  static PartsRemembered remembered;
  return remembered;
}
