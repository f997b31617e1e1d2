// The drill data command: the system writes no drill file, and the command
// says so instead of doing nothing.
#pragma once
#include "platform/msgbox.h"

// Releases the view's pointer, repaints it and tells the user that nothing
// is written: 1.
int DrillDataMain(plat::Hwnd owner);
