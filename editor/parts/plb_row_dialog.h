// The part table's row dialog: part name, symbol name and comment, each
// entered through the keyboard box when its field takes the focus.
#pragma once
#include "editor/parts/plb_table.h"
#include "platform/msgbox.h"

// Edits the row in place; 1 after OK, 0 after Cancel.
int PlbRowDlg_Run(plat::Hwnd owner, PlbRow* row);
