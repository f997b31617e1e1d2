// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/figure/figure_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_FigCornerAdd)
TOLVA_PENDING_COMMAND(CMD_FigCornerMove)
TOLVA_PENDING_COMMAND(CMD_FigCornerDelete)
TOLVA_PENDING_COMMAND(CMD_FigChamfer)
TOLVA_PENDING_COMMAND(CMD_FigFillet)
TOLVA_PENDING_COMMAND(CMD_FigChamferRemove)
TOLVA_PENDING_COMMAND(CMD_FigFilletRemove)
TOLVA_PENDING_COMMAND(CMD_FigLayerChange)
TOLVA_PENDING_COMMAND(CMD_FigCOffset)
