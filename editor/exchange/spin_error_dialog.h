// The import's error display (dialog 223) over Qt; its lines come from
// spin_error_dialog_model.
#pragma once
#include "platform/msgbox.h"

// Makes the dialog on the summary's lines, shown and not run (tests). The
// list is the child "1451"; its horizontal extent is in its property
// "horizontalExtent".
plat::Hwnd SpinErrorDlg_Create(plat::Hwnd owner, const char* path);
// Runs it modally on the summary. 1.
int SpInErrorDisplay(plat::Hwnd owner, const char* path);
