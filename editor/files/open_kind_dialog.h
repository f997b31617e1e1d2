// The open chooser (dialog 328) over Qt; its rules are open_kind_model.
#pragma once
#include "platform/msgbox.h"

// Makes the dialog shown and not run (tests).
plat::Hwnd OpenKindDlg_Create(plat::Hwnd owner);
// Runs it modally: an OpenKindResult.
int OpenKindDlg_Run(plat::Hwnd owner);
