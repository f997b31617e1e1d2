// The area's handlers whose work is not built yet: each tells the user so and ends.
#include "editor/edit/edit_commands.h"
#include "editor/shell/command_pending.h"

TOLVA_PENDING_COMMAND(CMD_SigViaChangeDlg)
TOLVA_PENDING_COMMAND(CMD_SigLineChangeDlg)
TOLVA_PENDING_COMMAND(CMD_PinUpdateSingle)
TOLVA_PENDING_COMMAND(CMD_PinUpdateBox)
