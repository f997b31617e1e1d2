// Which concurrent-design list refuses a menu id, and which commands are
// there at all: both read from the editor's command definitions.
#include "editor/shell/command_def.h"
#include "editor/shell/main_command.h"

int ROUTE_ModeList(int id, int members) { return COMMANDS_Editor().ModeList(id, members); }

int ROUTE_IsUnavailable(int id) { return COMMANDS_Editor().Unavailable(id); }
