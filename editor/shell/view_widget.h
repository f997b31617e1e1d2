// The drawing view's window ("PLUME_CLASS"): its backing image, the view
// port the core paints through, and its mouse.
#pragma once
#include "platform/msgbox.h"

// Makes the view as a child of parent with its state set up from the
// main window's screen metrics and the design's centre and zoom. Null when
// the state cannot be had.
plat::Hwnd VIEW_CreateWindow(plat::Hwnd parent);
// The view window (null before it exists).
plat::Hwnd VIEW_GetHwnd();
// Paints what was invalidated into the backing image at once (UI thread);
// when the design or the image is busy the paint is retried shortly and the
// view shows its last image meanwhile.
void VIEW_PaintNow();
