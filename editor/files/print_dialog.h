// The print dialog (201), its abort box (203) and the preview windows
// ("QN-PreView" with its page window "QN-PreViewM") over Qt; the rules are
// print_dialog_model, the printing print_command.
#pragma once
#include "editor/files/print_layout.h"
#include "platform/msgbox.h"

// Makes the dialog shown and not run (tests); its result arrives through
// QDialog::finished.
plat::Hwnd PrintDlg_Create(plat::Hwnd owner, PrintSettings* s);
// Runs it modally: its result (1 after "閉じる(&C)", the window's close
// button or a failed print).
int PrintDlg_Run(plat::Hwnd owner, PrintSettings* s);
// Opens the preview on page 1: a window of the dialog's own, in front and
// modal to it, so the dialog takes no input while it is open and is back in
// front when it closes. The preview window, or null.
plat::Hwnd PreviewOpen(plat::Hwnd dialog, PrintSettings* s);
