// The renumbering's dialog ("アサインCCL"): prefixes to renumber, the log
// file and its append switch, the target level, direction, DIP switch and
// cell size of each side, and the start number. 1 after "実行" (the
// parameters hold the choice), 0 after "ｷｬﾝｾﾙ".
#pragma once
#include <functional>

#include "editor/nets/assign_ccl.h"
#include "platform/window_class.h"

int AssignCclDlg_Run(plat::Hwnd owner, CclParams* params);

// The dialog the command opens (tests answer it; empty: the real one).
using AssignCclDialogFn = std::function<int(plat::Hwnd owner, CclParams* params)>;
void AssignCcl_SetDialog(AssignCclDialogFn dialog);
