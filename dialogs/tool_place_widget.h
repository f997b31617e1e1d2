// Placing a floating tool window against the editor's main window (see
// dialogs/tool_place.h for the rule).
#pragma once
#include "dialogs/zevdlg_api.h"

class QWidget;

namespace zev {

// Moves the top-level window to its stored place, or beside the drawing view
// when the place is (0, 0); never over the main window's title, menu and
// button bars. Without a drawing view on the screen the stored place is
// taken as it is.
ZEVDLG_API void PlaceToolWindow(QWidget* window, int stored_x, int stored_y);

}  // namespace zev
