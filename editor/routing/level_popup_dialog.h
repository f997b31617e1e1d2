// The routing level choice's window.
#pragma once
#include "editor/routing/level_popup.h"

// Shows the rows at the point of the view (pixels), kept on the view's
// screen, and waits: 1 a level, 2 the thermal row, 0 cancelled.
int LevelPopupDlg_Run(plat::Hwnd view, int x, int y);
