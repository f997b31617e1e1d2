// The routing-tool export's error display over Qt: the summary's lines in a
// list box (1474) that scrolls sideways to the longest line, and "閉じる" (2).
#pragma once
#include "editor/exchange/dsn_error_dialog_model.h"

// Runs the dialog modally over the owner.
void SpectraErrorDlg_Run(plat::Hwnd owner, const SpectraErrorList& list);
