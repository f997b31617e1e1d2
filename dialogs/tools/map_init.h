// The window map's hold on the design: it reads the work file it was last
// given, so every new or loaded design hands it over.
#pragma once
#include "core/db/store/design_context.h"
#include "dialogs/zevdlg_api.h"

// Keeps the work file for the window map; the instance is not used. 1.
ZEVDLG_API int MAP_DlgInitialize(void* instance, WPSHandle workFile);
// The work file last kept (null before the first design).
ZEVDLG_API WPSHandle MAP_GetWorkFile();
