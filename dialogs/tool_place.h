// Where a floating tool window of the editor (the window map, the bulletin
// board, the via structure, an information dialog) opens, without its window:
// the rule is plain rectangles so that it is tested without a screen.
#pragma once
#include "dialogs/dialog_template.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

// The main window as the rule sees it, in screen pixels: its frame, its
// drawing view (the bars and the title lie above the view's top) and the
// screen's available area.
struct ToolPlaceFrame {
  PixelRect main;
  PixelRect view;
  PixelRect screen;
};

// The rectangle a tool window of width x height opens in. A stored place of
// (0, 0) means the window was never placed: it opens beside the view (right
// of the main window when the screen has room there, else in the view's
// top-right corner). Any place is kept on the screen, then moved down below
// the main window's bars when the window would cover them.
ZEVDLG_API PixelRect ToolWindowPlace(int stored_x, int stored_y, int width, int height, const ToolPlaceFrame& f);

}  // namespace zev
