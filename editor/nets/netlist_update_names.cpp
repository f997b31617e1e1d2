// The netlist update's remembered log names.
#include "editor/nets/netlist_update_names.h"

namespace {
NetListUpdateNames g_names{};
}  // namespace

NetListUpdateNames* NetListUpdate_Names() { return &g_names; }

int NetListUpdate_ResetNames() {
  g_names = {};
  return 1;
}
