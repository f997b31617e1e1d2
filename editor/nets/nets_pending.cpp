// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/nets/nets_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_LogicalNetDisp)
TOLVA_PENDING_COMMAND(CMD_NetListEdit)
TOLVA_PENDING_COMMAND(CMD_NetListUpdate)
TOLVA_PENDING_COMMAND(CMD_ChainLengthDisp)
TOLVA_PENDING_COMMAND(CMD_TextSplit)
TOLVA_PENDING_COMMAND(CMD_AssignTxBox)
TOLVA_PENDING_COMMAND(CMD_PartTxBox)
TOLVA_PENDING_COMMAND(CMD_AssignTxSingle)
TOLVA_PENDING_COMMAND(CMD_PartTxSingle)
TOLVA_PENDING_COMMAND(CMD_PinNoTxSingle)
TOLVA_PENDING_COMMAND(CMD_AssignEdit)
TOLVA_PENDING_COMMAND(CMD_AssignCcl)
TOLVA_PENDING_COMMAND(CMD_MeasureDistance)
TOLVA_PENDING_COMMAND(CMD_MeasureAngle)
TOLVA_PENDING_COMMAND(CMD_NetCheck)
TOLVA_PENDING_COMMAND(CMD_PhysicalNetDisp)
TOLVA_PENDING_COMMAND(CMD_TextCheck)
