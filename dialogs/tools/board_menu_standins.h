// The shortcut customisation dialog of the tools library, until its window
// exists: each call is recorded and does nothing else; the customisation
// changes nothing.
#pragma once
#include <cstdint>

#include "dialogs/zevdlg_api.h"

// The customisation of the shortcut panel: slots (5 x 17 pool indices), the
// page, the arrangement and size settings and the pool (records ended by
// group -1), all edited in place. 1 when confirmed.
ZEVDLG_API int DLG_CTMenu(int32_t* slots, int* page, int* arrangement, void* pool, int* size);

// How often it was called since the last reset (tests).
ZEVDLG_API int TOOLS_StandInCalls(const char* name);
ZEVDLG_API void TOOLS_ResetStandInCalls();
