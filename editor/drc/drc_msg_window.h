// The design rule check's message window (dialog 221): two text lines and a
// disabled "中止" button, modeless, centred on the drawing view. The run shows
// its messages in the main window's popup instead.
#pragma once

#include "platform/msgbox.h"

inline constexpr int kDrcMsgWndTemplate = 221;
inline constexpr int kDrcMsgWndLine1 = 1000;  // object names of the two lines
inline constexpr int kDrcMsgWndLine2 = 1001;

// Makes and shows the window over the owner (UI thread); null without a
// widget application. Enter and Escape (commands 1 and 2) end it: it hides.
plat::Hwnd DrcMsgWnd_Open(plat::Hwnd owner);
// Destroys it (the first argument is not read); null is accepted.
void DrcMsgWnd_Close(int unused, plat::Hwnd window);
