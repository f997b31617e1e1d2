// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/parts/parts_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_PartPinCreate)
TOLVA_PENDING_COMMAND(CMD_AutoPinCreate)
TOLVA_PENDING_COMMAND(CMD_SmdPinCreate)
