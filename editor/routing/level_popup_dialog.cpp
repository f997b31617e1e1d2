// The routing level choice over Qt: a frameless list at the cursor, sized to
// its rows (at most sixteen high). Selecting a row chooses; Escape cancels.
#include "editor/routing/level_popup_dialog.h"

#include "editor/figure/level_choice_dialog.h"

int LevelPopupDlg_Run(plat::Hwnd view, int x, int y) {
  LevelPopupRows rows = LevelPopupRowsFill();
  int result = 0;
  LevelListPopup_Run(view, x, y, kLevelPopupList, rows.lines, [&](int row) {
    result = LevelPopupChoose(rows, row);
    return result != 0;
  });
  return result;
}
