// The session steps: the process's design manager and the member client's
// steps, with their test switch.
#include "core/concurrent/member_session.h"

#include <atomic>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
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

TzcClientRec* TZMC_Create(plat::Hwnd window, int mode) {
  return Fails(kTzmcStepClient) ? nullptr : TZMC_Open(window, mode);
}
void TZMC_Release() { TZMC_Close(TZMC_GetClient()); }
int TZMC_Connect(TzcClientRec* client, const char* host) {
  if (Fails(kTzmcStepConnect)) return kTzmErrParam;
  // "%tzm.port:0" lets the process's manager take any free port: its member
  // then follows it there.
  if (TzcTagged(client) && client->port == 0)
    if (TzmServerRec* manager = g_manager.load()) client->port = TZM_GetBoundPort(manager);
  return TZMC_ConnectTo(client, host);
}
int TZMC_ReqJoin(TzcClientRec* client, int type, uint32_t product_key) {
  return Fails(kTzmcStepJoin) ? kTzmErrParam : TZMC_ReqJoinAs(client, type, product_key, TZMC_ComputerName());
}
const char* TZMC_ErrorMsg(int code) { return TzmErrorText(code); }
