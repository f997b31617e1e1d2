// Repainting a design rectangle of the drawing view.
#pragma once
#include "core/display/display_context.h"
#include "core/qnt_api.h"

// Invalidates the window's pixels under the design rectangle, grown by one
// pixel on every side, with the erase flag; the view shows them at its next
// paint. 1, or 0 when the window has no view port.
QNT_API int DDM_Sig_DispUpdate(plat::Hwnd window, DisplaySC* sc, DspRect rect, int erase);
