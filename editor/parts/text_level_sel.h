// The level selection the text check and text list dialogs open on their
// level flags (0 chosen, 1 excluded; flags[0] is level 1). 1 when accepted.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/msgbox.h"

int LevelSelDlg_Proc(plat::Hwnd owner, int32_t* flagsOfLevel1);

// While set, the hook answers in place of the level dialog (tests).
void LevelSelDlg_SetTestHook(std::function<int(int32_t* flagsOfLevel1)> hook);
