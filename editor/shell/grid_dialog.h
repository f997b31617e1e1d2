// The grid settings dialog (template 130, "グリッド設定") and its
// sub-dialogs, run modally on the UI thread.
#pragma once
#include "platform/msgbox.h"

// Edits a copy of the design's grid block; on OK the block, the current
// group and the main window's hide values are written: 1. Cancel: 0.
int GridDlg_Run(plat::Hwnd owner);
