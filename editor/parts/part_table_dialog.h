// The part table dialogs' windows: the editor form (menu "部品表") and the
// pick form the view opens for a part-table request.
#pragma once
#include "editor/parts/plb_table.h"
#include "platform/msgbox.h"

// Edits the current part table; 1 after OK (the table written), 0 after
// Cancel.
int PartTableDlg_Open(plat::Hwnd owner);
// Picks one row into *row (a PlbRow); 1 when a row was copied, else 0.
int PartTableDlg_Pick(plat::Hwnd owner, void* row);
