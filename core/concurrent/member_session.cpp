// The session steps: the process's design manager, and the member client's
// local steps with their test switch.
#include "core/concurrent/member_session.h"

#include <atomic>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/tzm_manager.h"
#include "core/concurrent/tzm_packet.h"

namespace {

std::atomic<int> g_fail{0};  // the step that fails, 0 for none
std::atomic<TzmServerRec*> g_manager{nullptr};

bool Fails(int step) { return g_fail.load() == step; }

}  // namespace

void TZMC_TestFailSessionStep(int step) { g_fail.store(step); }

int TZM_Create(plat::Hwnd window, int mode, uint32_t product_key) {
  if (Fails(kTzmcStepManager)) return 0;
  TZM_Release();
  TzmServerRec* manager = TZM_Open(window, mode, product_key);
  g_manager.store(manager);
  return manager ? 1 : 0;
}

void TZM_Release() { TZM_Close(g_manager.exchange(nullptr)); }

TzmServerRec* TZM_GetManager() { return g_manager.load(); }

int TZMC_Create(plat::Hwnd, int) { return Fails(kTzmcStepClient) ? 0 : 1; }
void TZMC_Release() {}
int TZMC_Connect(TzcClientRec*) { return Fails(kTzmcStepConnect) ? kTzmErrParam : 0; }
int TZMC_ReqJoin(TzcClientRec*, int, uint32_t) { return Fails(kTzmcStepJoin) ? kTzmErrParam : 0; }
const char* TZMC_ErrorMsg(int code) { return TzmErrorText(code); }
