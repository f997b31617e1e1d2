// The bulletin board window and the shortcut customisation dialog of the
// tools library, until their windows exist: each call is recorded and does
// nothing else. The board gives no window; the customisation changes
// nothing.
#pragma once
#include <cstdint>

#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

// The board's finish callback: owner, data block, placement {x, y, width,
// height}, date text, save flag.
using BbsFinish = int (*)(plat::Hwnd owner, void* block, int32_t* placement, char* date, int save);

// Opens the board over view with the data block; the board window, or null.
ZEVDLG_API plat::Hwnd BBS_ButtonClick(plat::Hwnd view, void* design, void* block, int32_t* placement,
                                      BbsFinish finish, void* view_state, char* date);
// Closes the board; the finish callback follows.
ZEVDLG_API void BBS_DialogClose(plat::Hwnd view);
// The customisation of the shortcut panel: slots (5 x 17 pool indices), the
// page, the arrangement and size settings and the pool (records ended by
// group -1), all edited in place. 1 when confirmed.
ZEVDLG_API int DLG_CTMenu(int32_t* slots, int* page, int* arrangement, void* pool, int* size);

// How often each of them was called since the last reset (tests).
ZEVDLG_API int TOOLS_StandInCalls(const char* name);
ZEVDLG_API void TOOLS_ResetStandInCalls();
