// The progress window of the design rule check, for now over the library's
// progress box: message 1 reaches its phase line, message 2 its bar, messages
// 3-6 are dropped (the box has no fields for them), and the cancel flag is the
// box's. The check's own window replaces these three.
#pragma once
#include "platform/msgbox.h"

class ProgressPort;

// Opens the window (the title and flag are not used) and clears its cancel
// flag; its port, or null when no window can be made.
ProgressPort* DRCDOING_Start(plat::Hwnd owner, const char* title, int flag);
// Closes the window.
void DRCDOING_End();
// Non-zero when the user asked to stop the run.
int DRCDOING_IsCancel();
