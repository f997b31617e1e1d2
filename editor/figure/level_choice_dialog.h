// The level choice's window.
#pragma once
#include "editor/figure/level_choice_model.h"

// Shows the choice at the point of the view (pixels, top left 0, 0), kept on
// the view's screen, and waits: 1 a level was chosen, 0 cancelled.
int LevelChoiceDlg_Run(plat::Hwnd view, int x, int y);
