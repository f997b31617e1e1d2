// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/exchange/exchange_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_SpectraOut)
TOLVA_PENDING_COMMAND(CMD_SpectraOutBoardSim)
