// The message popup of long commands: a small modeless text window without a
// caption, centred over the drawing view, that says what the command is
// doing while it works. Made, changed and ended through blocking calls to the
// UI thread, so any thread may use it.
#pragma once
#include "platform/msgbox.h"

// Opens the popup, empty, over 'owner' and shows it; the popup, or null when
// no window can be made.
void* ProgressMsg_Open(plat::Hwnd owner);
// Shows the text (UTF-8) after a blank and repaints it at once. 1.
int ProgressMsg_SetText(plat::Hwnd owner, void* popup, const char* text);
// Ends the popup (null: nothing).
void ProgressMsg_Close(plat::Hwnd owner, void* popup);
