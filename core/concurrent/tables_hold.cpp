#include "core/concurrent/tables_hold.h"

#include <chrono>
#include <mutex>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/table_changes.h"
#include "core/concurrent/tzm_packet.h"

namespace {

// How long an editor waits for the manager's answer.
constexpr int kAnswerWaitMs = 5000;

}  // namespace

int TZMC_TakeTables(TzcClientRec* client) {
  if (!TzcTagged(client) || TZMC_Mode(client) != 1) return TZMC_HoldTables(client, 1) == 0 ? 1 : 0;
  {
    std::lock_guard<std::mutex> g(client->tablesMutex);
    client->tablesAsked = true;
    client->tablesAnswer = 0;
  }
  int answer = 0;
  if (TZMC_HoldTables(client, 1) == 0) {
    std::unique_lock<std::mutex> g(client->tablesMutex);
    client->tablesCv.wait_for(g, std::chrono::milliseconds(kAnswerWaitMs),
                              [client] { return client->tablesAnswer != 0; });
    answer = client->tablesAnswer;
  }
  {
    std::lock_guard<std::mutex> g(client->tablesMutex);
    client->tablesAsked = false;
  }
  // A grant that comes after the wait must not keep the tables from the others.
  if (answer == 0) TZMC_HoldTables(client, 0);
  return answer == 1 ? 1 : 0;
}

void TzcTablesAnswer(TzcClientRec* client, const unsigned char* body, size_t bytes) {
  // Update head: permit, operation, data code, sub-mode, level, element number.
  if (bytes < kTzmUpdateHeadBytes || static_cast<uint32_t>(TzmGet32(body + 4)) != kTzcTableBytesCode ||
      TzmGet16(body + 2) != kTzmcLock || TzmGet32(body + 14) != kTzcTablesHoldKey)
    return;
  const int own = client->permitNo.load();
  const int answer = TzmGet16(body) == own ? 1 : TzmGet32(body + 8) == own ? -1 : 0;
  if (answer == 0) return;
  {
    std::lock_guard<std::mutex> g(client->tablesMutex);
    if (!client->tablesAsked) return;
    client->tablesAnswer = answer;
  }
  client->tablesCv.notify_all();
}
