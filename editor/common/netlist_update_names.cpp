// The netlist update's remembered record.
#include "editor/common/netlist_update_names.h"

namespace {
NetListUpdateParam g_param{};
}  // namespace

NetListUpdateParam* NetListUpdate_Param() { return &g_param; }

NetListUpdateNames* NetListUpdate_Names() { return &g_param.names; }

int NetListUpdate_ResetNames() {
  // Only the names are cleared; the input file, the choices and the list pointers keep their
  // values.
  g_param.names = {};
  return 1;
}
