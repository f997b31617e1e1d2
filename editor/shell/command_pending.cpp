// The handler behind every command whose work is not built yet.
#include "editor/shell/command_pending.h"

#include <cstdio>

#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"

namespace {
constexpr int kMsgCommandEnded = 1029;
}

int FUNC_NotAvailableYet(const FuncTblRec* row, int flag, DinRequest*) {
  // Only flag 0 reports to the user; any other value skips both the box and message 1029.
  if (flag != 0) return FUNC_NO_RESPONSE_WAIT;
  char text[256];
  // snprintf cuts a long command name to fit the 256 bytes, terminator included.
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_FUNC_NOT_YET), row->name);
  ShellPort& port = SHELL_Port();
  port.ViewMessageBox(port.ViewWindow(), text, row->name, plat::MB_OK | plat::MB_ICONINFORMATION);
  port.SendMainMessage(kMsgCommandEnded, 0, 0);
  return FUNC_NO_RESPONSE_WAIT;
}
