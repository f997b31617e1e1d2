// The launchers of the text check log and text list dialogs (menus 40255
// and 40132), run by the dialog-command runner on the UI thread.
#pragma once
#include "platform/msgbox.h"

// Dialog 222, modal; 1.
int CMD_TextCheckLog(plat::Hwnd owner);
// Dialog 220, modal; 1.
int CMD_TextListOut(plat::Hwnd owner);
