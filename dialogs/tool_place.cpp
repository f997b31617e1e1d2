#include "dialogs/tool_place.h"

#include <algorithm>

namespace zev {

namespace {

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

PixelRect ToolWindowPlace(int stored_x, int stored_y, int width, int height, const ToolPlaceFrame& f) {
  int x = stored_x, y = stored_y;
  if (x == 0 && y == 0) {
    y = f.view.top;
    x = f.screen.right - f.main.right >= width ? f.main.right : f.view.right - width;
  }
  x = std::max(f.screen.left, std::min(x, f.screen.right - width));
  y = std::max(f.screen.top, std::min(y, f.screen.bottom - height));
  // The title, the menu and the button bars: the main window above its view.
  // A window taller than the room below them runs off the screen's bottom
  // rather than hide them.
  const PixelRect bars{f.main.left, f.main.top, f.main.right, f.view.top};
  if (Overlaps({x, y, x + width, y + height}, bars)) y = f.view.top;
  return {x, y, x + width, y + height};
}

}  // namespace zev
