// The two notice dialogs of concurrent design, modeless over the main window:
// 112 while the parent's backup runs, 114 with a text another member sent.
// Made and closed on the UI thread, on requests the member client posts.
#pragma once
#include <string>

#include "platform/msgbox.h"

// Shows dialog 112 or 114 (a shown one is closed first); text: the notice's
// text as it arrived (Shift-JIS), only for 114.
void TzcNoticeDlg_Show(int id, plat::Hwnd owner, const std::string& sjisText);
void TzcNoticeDlg_Close(int id);
// The shown dialog, or null (tests).
plat::Hwnd TzcNoticeDlg_Window(int id);
