// What the routing commands remember from one run to the next, for as long
// as the editor runs: whether the user declined the zero-width line warning,
// one switch per routing command. A run's own state is the engine's
// (editor/shell/func_run_state.h); only what the next run starts from is here.
#pragma once

struct RoutingRemembered {
  bool continuousWarnOff = false;
  bool pairWarnOff = false;
  bool routeChangeWarnOff = false;
};

// Read and written by the commands on the command thread only.
RoutingRemembered& ROUTING_Remembered();
