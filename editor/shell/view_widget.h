// The drawing view's window ("PLUME_CLASS"): its backing image, the view
// port the core paints through, and its mouse.
#pragma once
#include <cstdint>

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
// While a command's step runs (from its answer until it waits again) the
// areas it invalidates wait, so that the view never shows a change half
// made; releasing paints them at once (UI thread).
void VIEW_HoldPaints(bool hold);
// Whether paints are held so.
bool VIEW_PaintsHeld();
// Pixels the view drew from the design since it was made, rather than
// taking them from its kept drawing (0 without a view).
int64_t VIEW_DrawnPixels();
