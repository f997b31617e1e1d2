// Asking the drawing view to repaint a design rectangle at its next paint.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

// Invalidates the view under the rectangle (with erase); nothing without a
// view port.
void FigInvalidateRect(plat::Hwnd view, const MinMaxRect& rect);
