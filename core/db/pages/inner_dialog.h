// The inner-layer conduction dialog of the open design: the entry point, and
// the port through which the window is shown. The core library knows no
// widgets: the dialog library registers the window when it is loaded, and
// the editor calls INN_ModifayDlg.
#pragma once
#include "core/db/pages/inner_dialog_model.h"
#include "core/db/store/work_file.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// The dialog id announced to concurrent design while the dialog is open.
inline constexpr int kInnDialogId = 101;

// Shows the dialog over the model, modal, until it ends: 1 for OK, 0 for
// Cancel or closing. Runs on the UI thread.
using InnDialogPort = int (*)(inn::InnerDialogModel& model, plat::Hwnd owner);

// Sets the window that shows the dialog (null removes it); returns the one
// set before.
QNT_API InnDialogPort INN_SetDialogPort(InnDialogPort port);

// Edits the inner-layer conduction table of the design in 'store' in the
// dialog, announcing dialog 101 to the member client while it is open and
// read-only while the client limits dialogs. The count of values accepted
// from the keyboard boxes after OK (the page then holds the edited rows);
// 0 after Cancel, without a table page, without a window to show it or while
// the dialog is open already, the page unchanged.
QNT_API int INN_ModifayDlg(WPSHandle store, plat::Hwnd owner);
