// The rename list dialog (419) over Qt, centred on the owner, with the stop
// sound when it opens. Closed by OK only. Returns 1.
#pragma once
#include "core/exchange/merge_info.h"
#include "platform/msgbox.h"

int MergeRenameDlg_Run(plat::Hwnd owner, const MergeRenameList* list);
