// The member client working alone: a local element-number counter, the dialog
// notices, and the change reports, which are kept only while a test has a
// recorder attached (alone, nobody ever reads them, and a copy of every
// payload would grow with every record the design gains). The networked
// client replaces the insides of these calls; their callers stay as they are.
//
// NOTES ON THE DESIGN
//
// (1) A report travels in a packet whose level field has 16 bits and whose
//     length has 16 bits, and the members take at most 1,445 records of a
//     fill. A report that does not fit (a net above 32767 in the level field,
//     a longer fill, a longer payload) would reach the others cut: another
//     net, a fill they refuse. While others have joined, such a report is
//     refused with a box saying so and the call fails; it is never sent cut
//     and never dropped unseen. Alone, nothing is sent and nothing refused.
#include "core/concurrent/member_client.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "core/base/res/string_table.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct TzcClientRec {
  std::mutex mutex;
  int32_t elementCounter = 0;
  int dlgLimitLevel = 0;
  int recorders = 0;  // attached report recorders
  std::vector<TzmcReport> reports;
  std::vector<TzmcDialogNotice> dialogs;
};

namespace {
TzcClientRec& Client() {
  static auto* c = new TzcClientRec;
  return *c;
}
}  // namespace

TzcClientRec* TZMC_GetClient() { return &Client(); }

int TZMC_ReqElementNo(TzcClientRec* client, int32_t* first, int32_t count) {
  if (!client || count < 0) return -1;
  std::lock_guard<std::mutex> lock(client->mutex);
  if (count == 0) count = 1;
  if (first) *first = client->elementCounter + 1;
  client->elementCounter += count;
  return 0;
}

int TZMC_ReqInitElementNo(TzcClientRec* client, int32_t last) {
  if (!client || last < 0) return -1;
  std::lock_guard<std::mutex> lock(client->mutex);
  client->elementCounter = last;
  return 0;
}

namespace {

constexpr uint32_t kFillPageCode = 0x44030;  // the fill (plane) page
constexpr int32_t kFillRecordsMax = 1445;    // the most records of a fill the members take
constexpr int32_t kPayloadMax = 65535 - 52;  // a packet's 16-bit length less its head
constexpr int kStrCaption = 2301, kStrFillRegister = 2302, kStrFillEdit = 2303, kStrNetTooLarge = 2304,
              kStrTooLarge = 2305;

// The box's text when the report cannot reach the others whole (note 1),
// else empty.
std::string Unsendable(const TzmcReport& r, int32_t payloadLength, const void* payload) {
  if (r.levelOrMode < INT16_MIN || r.levelOrMode > INT16_MAX) {
    char text[256];
    std::snprintf(text, sizeof text, QNT_LoadString(kStrNetTooLarge), static_cast<int>(r.levelOrMode));
    return text;
  }
  if (r.dataCode == kFillPageCode && payload && payloadLength >= int32_t(kDataPHBytes)) {
    DataPH head;
    std::memcpy(&head, payload, sizeof head);
    if (head.cnt > kFillRecordsMax) return QNT_LoadString(r.operation == kTzmcRegister ? kStrFillRegister : kStrFillEdit);
  }
  if (payloadLength > kPayloadMax) return QNT_LoadString(kStrTooLarge);
  return {};
}

int Record(TzcClientRec* client, TzmcReport r, int32_t payloadLength, const void* payload) {
  if (!client) return -1;
  if (TZMC_ReqMemberList(client, 0, 0) > 1) {
    const std::string refused = Unsendable(r, payloadLength, payload);
    if (!refused.empty()) {
      plat::MessageBox(nullptr, refused, QNT_LoadString(kStrCaption), plat::MB_OK | plat::MB_ICONEXCLAMATION);
      return -1;
    }
  }
  {
    std::lock_guard<std::mutex> lock(client->mutex);
    if (client->recorders == 0) return 0;
  }
  if (payload && payloadLength > 0) {
    auto* p = static_cast<const unsigned char*>(payload);
    r.payload.assign(p, p + payloadLength);
  }
  std::lock_guard<std::mutex> lock(client->mutex);
  client->reports.push_back(std::move(r));
  return 0;
}
}  // namespace

int TZMC_ReportsWanted(TzcClientRec* client) {
  if (!client) return 0;
  if (TZMC_ReqMemberList(client, 0, 0) > 1) return 1;
  std::lock_guard<std::mutex> lock(client->mutex);
  return client->recorders > 0 ? 1 : 0;
}

int TZMC_UpdateData(TzcClientRec* client, int operation, uint32_t dataCode, int32_t subMode, int32_t levelOrMode,
                    int32_t elementNo, int32_t value1, int32_t value2, int32_t value3, int32_t payloadLength,
                    const void* payload) {
  return Record(client, {operation, dataCode, subMode, levelOrMode, elementNo, {value1, value2, value3}, {}},
                payloadLength, payload);
}

int TZMC_UpdateData2(TzcClientRec* client, int operation, uint32_t dataCode, int32_t subMode, int32_t levelOrMode,
                     int32_t elementNo, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                     int32_t value5, int32_t value6, int32_t value7, int32_t value8, int32_t payloadLength,
                     const void* payload) {
  TzmcReport r{operation, dataCode, subMode, levelOrMode, elementNo, {value1, value2, value3}, {}};
  r.second = true;
  const int32_t more[5] = {value4, value5, value6, value7, value8};
  std::copy(more, more + 5, r.moreValues);
  return Record(client, std::move(r), payloadLength, payload);
}

void TZMC_EnterDialog(int entering, int dialogId) {
  std::lock_guard<std::mutex> lock(Client().mutex);
  Client().dialogs.push_back({entering, dialogId});
}

int TZMC_GetDlgLimitLevel() {
  std::lock_guard<std::mutex> lock(Client().mutex);
  return Client().dlgLimitLevel;
}

void TZMC_TestRecordReports(int attach) {
  std::lock_guard<std::mutex> lock(Client().mutex);
  Client().recorders += attach ? 1 : -1;
  if (Client().recorders <= 0) {
    Client().recorders = 0;
    Client().reports.clear();
  }
}

std::vector<TzmcReport> TZMC_TestTakeReports() {
  std::lock_guard<std::mutex> lock(Client().mutex);
  return std::exchange(Client().reports, {});
}

std::vector<TzmcDialogNotice> TZMC_TestTakeDialogNotices() {
  std::lock_guard<std::mutex> lock(Client().mutex);
  return std::exchange(Client().dialogs, {});
}

void TZMC_TestSetDlgLimitLevel(int level) {
  std::lock_guard<std::mutex> lock(Client().mutex);
  Client().dlgLimitLevel = level;
}

void TZMC_TestSetElementCounter(int32_t value) {
  std::lock_guard<std::mutex> lock(Client().mutex);
  Client().elementCounter = value;
}

namespace {
int g_joinsAllowed = 1;  // under the client's mutex
}  // namespace

int TZMC_ReqJoinEnable(TzcClientRec* client, int allow) {
  if (!client) return -1;
  // Others already taking part cannot be kept out by a refusal.
  if (!allow && TZMC_ReqMemberList(client, 0, 0) > 1) return 0;
  std::lock_guard<std::mutex> lock(client->mutex);
  g_joinsAllowed = allow ? 1 : 0;
  return 1;
}

int TZMC_TestJoinsAllowed() {
  std::lock_guard<std::mutex> lock(Client().mutex);
  return g_joinsAllowed;
}
