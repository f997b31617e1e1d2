// The progress box of long operations: at most one at a time, kept by the
// library until the run ends it. Callable from any thread; the box itself
// lives on the UI thread (see doing_model.cpp).
#pragma once
#include "core/base/progress/progress.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

// Opens the box with the title (UTF-8) and its cancel button shown unless
// showCmd is 0, ending a box still open; clears the cancel flag. The box's
// port, or null when no box can be made (no screen). parent is the caller's
// window; the box has no owner.
ZEVDLG_API ProgressPort* DOING_Start(plat::Hwnd parent, const char* title, int showCmd);
// Closes the open box, if any.
ZEVDLG_API void DOING_End();
// 1 when the user confirmed the cancel question since the last DOING_Start,
// else 0 (also after DOING_End).
ZEVDLG_API int DOING_IsCancel();
