// The session answers of a member working alone, and their test switches.
#include "core/concurrent/member_sync.h"

#include <atomic>
#include <mutex>

#include "core/concurrent/member_sync_internal.h"

namespace {

std::atomic<int> g_members{1};
std::atomic<int> g_backup{0};
std::mutex g_m;
std::vector<uint16_t> g_ready;
plat::Hwnd g_dialog = nullptr;

}  // namespace

int TZMC_ReqMemberList(TzcClientRec* client, int, int) { return client ? g_members.load() : -1; }
int GetTZCAPLOnOff() { return g_backup.load(); }

void TZMC_SyncREADY(TzcClientRec*, uint16_t number) {
  std::lock_guard<std::mutex> g(g_m);
  g_ready.push_back(number);
}

void TZMC_SetDialogWnd(TzcClientRec*, plat::Hwnd dialog) {
  std::lock_guard<std::mutex> g(g_m);
  g_dialog = dialog;
}

void TZMC_TestSetMemberList(int members) { g_members.store(members); }
void TZMC_TestSetBackupState(int on) { g_backup.store(on); }

std::vector<uint16_t> TZMC_TestTakeSyncReady() {
  std::lock_guard<std::mutex> g(g_m);
  std::vector<uint16_t> out;
  out.swap(g_ready);
  return out;
}

plat::Hwnd TZMC_TestDialogWnd() {
  std::lock_guard<std::mutex> g(g_m);
  return g_dialog;
}
