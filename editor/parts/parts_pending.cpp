// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/parts/parts_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_PartBoxMove)
TOLVA_PENDING_COMMAND(CMD_PartAlignPlace)
TOLVA_PENDING_COMMAND(CMD_AlignTargetSet)
TOLVA_PENDING_COMMAND(CMD_AlignTargetRelease)
TOLVA_PENDING_COMMAND(CMD_SilkExpandAll)
TOLVA_PENDING_COMMAND(CMD_SilkExpandBox)
TOLVA_PENDING_COMMAND(CMD_SilkExpandSingle)
TOLVA_PENDING_COMMAND(CMD_PartExpandAll)
TOLVA_PENDING_COMMAND(CMD_PartExpandBox)
TOLVA_PENDING_COMMAND(CMD_PartExpandSingle)
TOLVA_PENDING_COMMAND(CMD_ReadHd)
TOLVA_PENDING_COMMAND(CMD_ReadPcbPick)
TOLVA_PENDING_COMMAND(CMD_ReadPcbBySymbol)
