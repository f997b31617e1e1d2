/*
 * Reads the live geometry of the main window, its drawing view and the screen as screen-pixel
 * rectangles, lets ToolWindowPlace choose the corner, and moves the tool window there without
 * resizing it.
 */
#include "dialogs/tool_place_widget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/base/view/view_port.h"
#include "dialogs/tool_place.h"

namespace zev {

namespace {

// QRect's right() and bottom() name the last pixel inside, so one is added for exclusive edges:
// left 0 and width 100 give right() 99 and an edge of 100.
PixelRect Of(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

void PlaceToolWindow(QWidget* window, int stored_x, int stored_y) {
  const auto* view = static_cast<QWidget*>(VPT_DefaultWindow());
  if (!view || !view->isVisible()) {
    window->move(stored_x, stored_y);
    return;
  }
  const QWidget* main = view->window();
  QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  ToolPlaceFrame f;
  f.main = Of(main->frameGeometry());
  f.view = Of(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()));
  f.screen = screen ? Of(screen->availableGeometry()) : f.main;
  // A window not sized yet opens at its size hint.
  const QSize size = window->isVisible()                     ? window->frameGeometry().size()
                     : window->testAttribute(Qt::WA_Resized) ? window->size()
                                                             : window->sizeHint();
  const PixelRect at = ToolWindowPlace(stored_x, stored_y, size.width(), size.height(), f);
  window->move(at.left, at.top);
}

}  // namespace zev
