// The opening dialog (template 156): continue, new, open, open the selected
// file or leave, before the main window exists.
#pragma once
#include "editor/shell/opening_model.h"
#include "platform/msgbox.h"

// Makes the dialog over param (shown, not yet run); the caller runs or
// deletes it. Object names are the control ids.
plat::Hwnd OpenDlg_Create(OpeningDlgParam* param);
// Runs it modally: 1 (IDOK) when a choice was written, 0 when it was closed.
int OpenDlg_Run(OpeningDlgParam* param);
