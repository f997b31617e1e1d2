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
#include "platform/instances.h"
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

// The secret of the file at path; the port of its second line when asked
// (0 when the line is missing or not a port).
bool ReadSecretAt(const std::string& path, uint32_t* secret, uint16_t* port = nullptr) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (!std::getline(in, text) || text.size() != 8) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (end != text.c_str() + 8 || value == 0) return false;
  *secret = static_cast<uint32_t>(value);
  if (port) {
    *port = 0;
    std::string line;
    if (std::getline(in, line) && !line.empty() && line.size() <= 5 &&
        line.find_first_not_of("0123456789") == std::string::npos) {
      const unsigned long p = std::strtoul(line.c_str(), nullptr, 10);
      if (p <= 65535) *port = static_cast<uint16_t>(p);
    }
  }
  return true;
}
bool ReadSecret(uint32_t* secret) { return ReadSecretAt(TZM_SecretPath(), secret); }

// Written to a file that is the user's only from its making, then renamed
// into place: no other user ever reads it, and no member reads half of it.
bool WriteSecret(uint32_t secret, uint16_t port) {
  const std::string folder = plat::ProgramFolder();
  const std::string tmp = plat::os::CreatePrivateFileIn(folder, ".tzm.key.", ".tmp");
  if (tmp.empty()) return false;
  char text[24];
  std::snprintf(text, sizeof text, "%08X\n%u\n", static_cast<unsigned>(secret), static_cast<unsigned>(port));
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

// Where an editor of this user finds the program folder of the editor that
// serves a port: a file in the user's runtime folder (private to the user),
// named by the port. Empty without a runtime folder.
std::string PointerPath(uint16_t port) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  return std::string(runtime) + "/tolva-tzm-" + std::to_string(port);
}

std::string ReadLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

// Written as the secret is: private from its making, renamed into place.
void WritePointer(uint16_t port) {
  const std::string path = PointerPath(port);
  if (path.empty()) return;
  const std::string tmp = plat::os::CreatePrivateFileIn(path.substr(0, path.rfind('/') + 1), ".tolva-tzm.", ".tmp");
  if (tmp.empty()) return;
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out << plat::ProgramFolder() << '\n') && static_cast<bool>(out.flush());
  }
  std::error_code error;
  if (ok) std::filesystem::rename(tmp, path, error);
  if (!ok || error) std::filesystem::remove(tmp, error);
}

// The secret and the port's pointer go only while they are still this
// process's: a later parent's stay.
void RemoveWrittenSecret() {
  const uint32_t mine = g_written.exchange(0);
  uint32_t there = 0;
  uint16_t port = 0;
  if (mine == 0 || !ReadSecretAt(TZM_SecretPath(), &there, &port) || there != mine) return;
  std::error_code error;
  std::filesystem::remove(TZM_SecretPath(), error);
  const std::string pointer = PointerPath(port);
  if (port != 0 && !pointer.empty() && ReadLine(pointer) == plat::ProgramFolder())
    std::filesystem::remove(pointer, error);
}

// The folder's secret file names the port.
bool Serves(const std::string& folder, uint16_t port) {
  uint32_t secret = 0;
  uint16_t served = 0;
  return !folder.empty() && ReadSecretAt(folder + "tzm.key", &secret, &served) && served == port;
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
    if (!WriteSecret(secret, TZM_GetBoundPort(manager))) {
      TZM_Close(manager);
      return 0;
    }
    g_written.store(secret);
    WritePointer(TZM_GetBoundPort(manager));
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
std::string TZM_SessionFolder(uint16_t port) {
  if (port == 0) return {};
  const std::string mine = plat::ProgramFolder();
  if (const std::string pointed = ReadLine(PointerPath(port)); pointed != mine && Serves(pointed, port)) return pointed;
  // Without the pointer (no runtime folder): the editors running now.
  for (const plat::RunningInstance& other : plat::OtherInstances(plat::ThisProgramName()))
    if (other.programFolder != mine && Serves(other.programFolder, port)) return other.programFolder;
  return {};
}

bool TZM_SessionRunning() { return !TZM_SessionFolder(TZMC_ConfiguredPort()).empty(); }

int TZMC_ReqJoinRunning(TzcClientRec* client, uint32_t product_key, std::string* folder) {
  if (Fails(kTzmcStepJoin) || !TzcTagged(client)) return kTzmErrParam;
  folder->clear();
  uint32_t key = product_key;
  if (client->mode == 1) {
    *folder = TZM_SessionFolder(client->port);
    uint32_t secret = 0;
    if (!folder->empty() && ReadSecretAt(*folder + "tzm.key", &secret)) key ^= secret;
  }
  // Designers on one computer share its name; the manager tells them apart
  // by the name, so a second one takes a numbered form of it.
  const std::string name = TZMC_ComputerName();
  int joined = TZMC_ReqJoinAs(client, 2, key, name);
  for (int n = 2; joined == kTzmErrSameName && n <= 8; ++n)
    joined = TZMC_ReqJoinAs(client, 2, key, name.substr(0, 12) + "-" + std::to_string(n));
  return joined;
}
const char* TZMC_ErrorMsg(int code) { return TzmErrorText(code); }
