// The bulletin board window of the tools library, until its window exists:
// each call is recorded and does nothing else. The board gives no window.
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

// How often each of them was called since the last reset (tests).
ZEVDLG_API int TOOLS_StandInCalls(const char* name);
ZEVDLG_API void TOOLS_ResetStandInCalls();
