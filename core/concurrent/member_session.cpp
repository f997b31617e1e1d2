// The local session steps and their test switch.
#include "core/concurrent/member_session.h"

#include <atomic>

#include "core/base/res/string_table.h"
#include "core/concurrent/member_client_internal.h"

namespace {

std::atomic<int> g_fail{0};  // the step that fails, 0 for none
constexpr int kErrorCode = 1;
constexpr int kStrNoManager = 2300;

bool Fails(int step) { return g_fail.load() == step; }

}  // namespace

void TZMC_TestFailSessionStep(int step) { g_fail.store(step); }

int TZM_Create(plat::Hwnd, int, uint32_t) { return Fails(kTzmcStepManager) ? 0 : 1; }
void TZM_Release() {}
int TZMC_Create(plat::Hwnd, int) { return Fails(kTzmcStepClient) ? 0 : 1; }
void TZMC_Release() {}
int TZMC_Connect(TzcClientRec*) { return Fails(kTzmcStepConnect) ? kErrorCode : 0; }
int TZMC_ReqJoin(TzcClientRec*, int, uint32_t) { return Fails(kTzmcStepJoin) ? kErrorCode : 0; }
const char* TZMC_ErrorMsg(int code) { return code == kErrorCode ? QNT_LoadString(kStrNoManager) : nullptr; }
