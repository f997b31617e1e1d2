// The start hint: how work can be started, shown from the opening dialog.
#pragma once
#include "dialogs/zevdlg_api.h"

// Runs the hint modally over the active window; 1 whatever the user did.
ZEVDLG_API int HintPcbDLG();
