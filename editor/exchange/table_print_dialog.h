// Dialog 235 "表出力" over Qt, run by the dialog-command runner (menu 40306).
// Controls carry their ids as object names.
#pragma once
#include "platform/msgbox.h"

// Runs the dialog modally on the open design; 1.
int TablePrintDialog(plat::Hwnd owner);
