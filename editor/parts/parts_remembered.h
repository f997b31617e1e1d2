// What the parts area's commands remember from one run to the next, for as
// long as the editor runs: whether each pin command has filled its panel
// with the via class page's defaults once (it fills them again only when
// the panel's pin name is empty). A run's own state is the engine's
// (editor/shell/func_run_state.h); only what the next run starts from is here.
#pragma once

struct PartsRemembered {
  bool pinDefaultsSeeded[3] = {};  // part pins, automatic pins, SMD pins
};

// Read and written by the commands on the command thread only.
PartsRemembered& PARTS_Remembered();
