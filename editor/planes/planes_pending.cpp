// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/planes/planes_commands.h"
#include "editor/shell/command_pending.h"

