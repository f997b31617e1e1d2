// The window of the text check: modal, on the UI thread, owned by the given
// window. Controls carry their ids as object names.
#pragma once
#include "platform/msgbox.h"

// Returns when the dialog is closed.
void TextCheckDlg_Run(plat::Hwnd owner);
