// Switches and records of the member client's session answers, for tests.
#pragma once
#include <cstdint>
#include <vector>

#include "core/concurrent/member_sync.h"

// What TZMC_ReqMemberList answers from now on (1 by default; below 1 plays a
// failed request).
void TZMC_TestSetMemberList(int members);
// What GetTZCAPLOnOff answers from now on (0 by default).
void TZMC_TestSetBackupState(int on);
// The numbers given to TZMC_SyncREADY since the last take, oldest first.
std::vector<uint16_t> TZMC_TestTakeSyncReady();
// The window TZMC_SetDialogWnd registered last.
plat::Hwnd TZMC_TestDialogWnd();
