// What the nets area's commands remember from one run to the next, for as
// long as the editor runs: the assign edit's log file, the part
// registration's last part file and whether the logical net display left a
// net highlighted. A run's own state is the engine's
// (editor/shell/func_run_state.h); only what the next run starts from is here.
#pragma once
#include <cstdint>
#include <string>

struct NetsRemembered {
  std::string assignLog;       // empty until the first assign edit: then the design's default
  char registPath[520] = {};   // folder and name in the stored form; empty until the first registration
  int32_t logicalHighlighted = 0;  // as the design's highlight bits stand
};

// Read and written by the commands on the command thread; a dialog that
// edits a field gets it for the dialog's run while the command waits.
NetsRemembered& NETS_Remembered();
