// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/planes/planes_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_PlaneMove)
TOLVA_PENDING_COMMAND(CMD_PlaneDelete)
TOLVA_PENDING_COMMAND(CMD_PlaneCopy)
TOLVA_PENDING_COMMAND(CMD_PlaneEdit)
TOLVA_PENDING_COMMAND(CMD_FigureToPlane)
TOLVA_PENDING_COMMAND(CMD_PlaneToFigure)
TOLVA_PENDING_COMMAND(CMD_PlaneToFigureBox)
TOLVA_PENDING_COMMAND(CMD_SilkCutAllSmd)
TOLVA_PENDING_COMMAND(CMD_SilkCutBoxSmd)
TOLVA_PENDING_COMMAND(CMD_SilkCutSingleSmd)
