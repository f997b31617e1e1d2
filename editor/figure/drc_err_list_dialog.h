// The error-file list (dialog 223) over Qt; its lines come from
// drc_err_list_model.
#pragma once
#include "platform/msgbox.h"

// Makes the dialog on the file's lines, shown and not run (tests).
plat::Hwnd DrcErrListDlg_Create(plat::Hwnd owner, const char* path);
// Runs it modally on the file's lines. 1.
int DrcErrorDialogShow(plat::Hwnd owner, const char* path);
