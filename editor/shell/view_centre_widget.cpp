#include "editor/shell/view_centre_widget.h"

#include "dialogs/tool_place_widget.h"
#include "editor/shell/main_ops.h"

void CentreOverView(QWidget* window) {
  const MainWndState* main = MAIN_GetState();
  if (!main || !main->view) return;
  const auto* view = static_cast<QWidget*>(main->view);
  const QPoint tl = view->mapToGlobal(QPoint(0, 0));
  const QSize size = window->isVisible() ? window->size() : window->sizeHint();
  // A window taller than the view would cover the bars above it.
  zev::PlaceToolWindow(window, tl.x() + (view->width() - size.width()) / 2,
                       tl.y() + (view->height() - size.height()) / 2);
}
