// The level choice's window.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "editor/figure/level_choice_model.h"

// A frameless list of lines (Shift-JIS) at the point of the view (pixels,
// top left 0, 0), sized to them (at most sixteen high, scrolling beyond) and
// kept on the view's screen; the list's control id is listId. A selected
// line calls choose(row), which answers whether it ends the choice. Waits:
// true when a line ended it, false when cancelled (Escape or a click
// elsewhere).
bool LevelListPopup_Run(plat::Hwnd view, int x, int y, int listId, const std::vector<std::string>& lines,
                        const std::function<bool(int)>& choose);

// Shows the choice at the point of the view (pixels, top left 0, 0), kept on
// the view's screen, and waits: 1 a level was chosen, 0 cancelled.
int LevelChoiceDlg_Run(plat::Hwnd view, int x, int y);
