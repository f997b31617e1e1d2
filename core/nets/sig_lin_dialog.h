// The signal-line settings table of the open design: the entry point, and
// the port through which its window is shown. The core library knows no
// widgets: the dialog library registers the window when it is loaded.
#pragma once
#include "core/db/store/work_file.h"
#include "core/nets/sig_lin_dialog_model.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Shows the table over the model, modal, until it ends: 1 for OK, 0 for
// Cancel. Runs on the UI thread.
using SlnDialogPort = int (*)(sln::SigLinDialogModel& model, plat::Hwnd owner);
// Sets the window (null removes it); returns the one set before.
QNT_API SlnDialogPort SLN_SetDialogPort(SlnDialogPort port);

// Edits the signal-line settings of every net of the design in 'store'. 0
// without nets (nothing shown), without a window, or after Cancel; 1 after
// OK. Called off the UI thread it runs there while the caller waits.
QNT_API int SLN_ModifayDlg(WPSHandle store, plat::Hwnd owner);
