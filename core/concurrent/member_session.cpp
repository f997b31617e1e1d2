// The session steps: the process's design manager and the member client's
// steps, with their test switch.
#include "core/concurrent/member_session.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/tzm_manager.h"
#include "core/concurrent/tzm_packet.h"
#include "platform/paths.h"
#include "platform/temp_file.h"

namespace {

std::atomic<int> g_fail{0};  // the step that fails, 0 for none
std::atomic<TzmServerRec*> g_manager{nullptr};
std::atomic<uint32_t> g_written{0};  // the secret this process's manager wrote, 0 for none

bool Fails(int step) { return g_fail.load() == step; }

uint32_t NewSecret() {
  std::random_device random;
  uint32_t secret = 0;
  while (secret == 0) secret = random();
  return secret;
}

bool ReadSecret(uint32_t* secret) {
  std::ifstream in(TZM_SecretPath(), std::ios::binary);
  std::string text;
  if (!std::getline(in, text) || text.size() != 8) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (end != text.c_str() + 8 || value == 0) return false;
  *secret = static_cast<uint32_t>(value);
  return true;
}

// Written to a file that is the user's only from its making, then renamed
// into place: no other user ever reads it, and no member reads half of it.
bool WriteSecret(uint32_t secret) {
  const std::string folder = plat::ProgramFolder();
  const std::string tmp = plat::os::CreatePrivateFileIn(folder, ".tzm.key.", ".tmp");
  if (tmp.empty()) return false;
  char text[16];
  std::snprintf(text, sizeof text, "%08X\n", static_cast<unsigned>(secret));
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out << text) && static_cast<bool>(out.flush());
  }
  std::error_code error;
  if (ok) std::filesystem::rename(tmp, TZM_SecretPath(), error);
  if (!ok || error) {
    std::filesystem::remove(tmp, error);
    return false;
  }
  return true;
}

void RemoveWrittenSecret() {
  const uint32_t mine = g_written.exchange(0);
  uint32_t there = 0;
  if (mine == 0 || !ReadSecret(&there) || there != mine) return;  // a later parent's: it stays
  std::error_code error;
  std::filesystem::remove(TZM_SecretPath(), error);
}

}  // namespace

std::string TZM_SecretPath() { return plat::ProgramFolder() + "tzm.key"; }

uint32_t TZM_DesignJoinKey(uint32_t product_key) {
  uint32_t secret = 0;
  return ReadSecret(&secret) ? product_key ^ secret : product_key;
}

void TZMC_TestFailSessionStep(int step) { g_fail.store(step); }

int TZM_Create(plat::Hwnd window, int mode, uint32_t product_key) {
  if (Fails(kTzmcStepManager)) return 0;
  TZM_Release();
  const uint32_t secret = mode == 1 ? NewSecret() : 0;
  TzmServerRec* manager = TZM_Open(window, mode, product_key ^ secret);
  if (manager && TZM_GetBoundPort(manager) != 0) {
    if (!WriteSecret(secret)) {
      TZM_Close(manager);
      return 0;
    }
    g_written.store(secret);
  }
  g_manager.store(manager);
  return manager ? 1 : 0;
}

void TZM_Release() {
  TZM_Close(g_manager.exchange(nullptr));
  RemoveWrittenSecret();
}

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
  return Fails(kTzmcStepJoin) ? kTzmErrParam
                              : TZMC_ReqJoinAs(client, type, TZM_DesignJoinKey(product_key), TZMC_ComputerName());
}
const char* TZMC_ErrorMsg(int code) { return TzmErrorText(code); }
