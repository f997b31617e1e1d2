// The shared run words of the photoplot and plot outputs (see the header).
#include "editor/plot/out_run_state.h"

OutRunState& OutRun() {
  static OutRunState state;
  return state;
}
