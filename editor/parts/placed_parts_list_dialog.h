// The placed-parts list window (dialog 312): modal, on the UI thread;
// controls carry their ids as object names, the list is "1758".
#pragma once
#include <string>
#include <vector>

#include "editor/parts/placed_parts_list.h"
#include "platform/msgbox.h"

// Runs the dialog on the full list (its lock and mark edits are written back
// into it and into the design): 1 when it ended through a name button, "ＰＡＮ"
// or a double click, with the picked name in *picked (empty for a zoom), 0
// through "終了".
int PlacedPartsDlg_Run(plat::Hwnd owner, std::vector<PartListRow>* rows, std::string* picked);
