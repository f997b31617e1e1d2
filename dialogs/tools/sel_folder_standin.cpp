// The folder picker until its dialog is built: it answers "cancelled" and
// leaves the caller's folder as it was.
#include "dialogs/tools/tools_dialogs.h"

int DLG_SelFolder(char* /*folder*/) { return 0; }
