// The member list, the save-notice switch and the synchronisation handshake.
#include "core/concurrent/member_sync.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/concurrent/tzm_packet.h"

namespace {

// Answers the editor's questions about a session in two ways, chosen by the client's mode. In mode
// 1 the member list comes from a request to the manager, and the counts are taken from its reply.
// In other modes it comes from g_members, so no link is needed. The handshake calls pass through
// TzcSendPermitOnly, with a start clearing the ready count first. The atomics and the list under
// g_m belong to the process, not to a client.
std::atomic<int> g_members{1};  // what local mode answers (tests play others)
std::atomic<int> g_backup{0};
std::mutex g_m;
std::vector<uint16_t> g_ready;

}  // namespace

int TzcSendPermitOnly(TzcClientRec* c, const char* caller, uint16_t command, int second);

int TZMC_ReqMemberList(TzcClientRec* client, TzcMemberEntry* entries, int capacity) {
  if (!TzcTagged(client)) return kTzmErrParam;
  if (client->mode != 1) {
    // Read once, so the test below and the result agree. With 3 set, the answer is 3 although only
    // entries[0] is filled.
    const int n = g_members.load();
    if (entries && capacity > 0 && n > 0) {
      std::memset(&entries[0], 0, sizeof entries[0]);
      const std::string name = TZMC_ComputerName();
      std::memcpy(entries[0].name, name.data(), name.size());
      entries[0].type = 1;
    }
    return n;
  }
  if (!client->joined.load()) return kTzmErrParam;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, client->permitNo.load());
  std::vector<unsigned char> reply;
  const int r = TzcRequest(client, "TZMC_ReqMemberList", kTzmReqMembers, body, sizeof body, kTzmAnsMembers, &reply);
  if (r != 0) return r;
  const int count = TzmGet32(reply.data());
  // The loop stops at the smallest of capacity, count and kTzmSlots, but the full count is still
  // returned, so a result above capacity means the list was cut.
  for (int i = 0; entries && i < capacity && i < count && i < kTzmSlots; ++i) {
    const unsigned char* e = reply.data() + 4 + kTzmMemberEntryBytes * static_cast<size_t>(i);
    std::memset(&entries[i], 0, sizeof entries[i]);
    // The last name byte is left out, so the zeros of the memset end the name.
    std::memcpy(entries[i].name, e, kTzmNameBytes - 1);
    entries[i].type = e[31];
  }
  return count;
}

int TZMC_JoinedMembers(TzcClientRec* client) {
  // Alone the list is this member, or the members a test plays, all joined.
  if (TzcTagged(client) && client->mode != 1) return g_members.load();
  TzcMemberEntry list[kTzmSlots];
  const int n = TZMC_ReqMemberList(client, list, kTzmSlots);
  if (n < 0) return n;
  int joined = 0;
  // Types 1, 2 and 0 give n = 3 but 2 joined.
  for (int i = 0; i < n && i < kTzmSlots; ++i) joined += list[i].type != 0 ? 1 : 0;
  return joined;
}

int GetTZCAPLOnOff() { return g_backup.load(); }
void SetTZCAPLOnOff(int on) { g_backup.store(on ? 1 : 0); }

int TZMC_SyncSTART(TzcClientRec* client) {
  // Cleared before the send, so that an answer arriving at once is not wiped out.
  if (TzcTagged(client)) client->syncReady.store(0);
  return TzcSendPermitOnly(client, "TZMC_SyncSTART", kTzmSyncStart, 0);
}

int TZMC_SyncReadyCount(TzcClientRec* client) {
  if (!TzcTagged(client)) return kTzmErrParam;
  return client->syncReady.load();
}

int TZMC_SyncREADY(TzcClientRec* client, uint16_t number) {
  if (TzcTagged(client) && client->mode != 1) {
    // Only outside mode 1 is the number kept, for TZMC_TestTakeSyncReady.
    std::lock_guard<std::mutex> g(g_m);
    g_ready.push_back(number);
  }
  return TzcSendPermitOnly(client, "TZMC_SyncREADY", kTzmSyncReady, number);
}

int TZMC_SyncFINISH(TzcClientRec* client) { return TzcSendPermitOnly(client, "TZMC_SyncFINISH", kTzmSyncFinish, 0); }

int TZMC_SetDialogWnd(TzcClientRec* client, plat::Hwnd dialog) {
  if (!TzcTagged(client)) return kTzmErrParam;
  std::lock_guard<std::mutex> g(client->mutex);
  client->dialogWindow = dialog;
  return 0;
}

plat::Hwnd TZMC_DialogWnd(TzcClientRec* client) {
  if (!TzcTagged(client)) return nullptr;
  std::lock_guard<std::mutex> g(client->mutex);
  return client->dialogWindow;
}

void TZMC_TestSetMemberList(int members) { g_members.store(members); }
// Stored as given, unlike SetTZCAPLOnOff, which turns 5 into 1.
void TZMC_TestSetBackupState(int on) { g_backup.store(on); }

std::vector<uint16_t> TZMC_TestTakeSyncReady() {
  std::lock_guard<std::mutex> g(g_m);
  std::vector<uint16_t> out;
  // Swapping under the lock empties the list, so each number is taken once.
  out.swap(g_ready);
  return out;
}

plat::Hwnd TZMC_TestDialogWnd() { return TZMC_DialogWnd(TZMC_GetClient()); }
