// Change reports: the update message sent to the other members (command
// 0x1000), its line in the update log, and the recorder that tests attach.
//
// NOTES ON THE DESIGN
//
// (1) A report travels in a packet whose level field has 16 bits and whose
//     length has 16 bits, and the members take at most 1,445 records of a
//     fill. A report that does not fit (a net above 32767 in the level field,
//     a longer fill, a longer payload) would reach the others cut: another
//     net, a fill they refuse, a length that desynchronises every receiver.
//     While others have joined, such a report is refused with a box saying so
//     and the call fails; it is never sent cut and never dropped unseen.
//     The net lock is the exception: any net can be held, so a net outside
//     16 bits rides whole in value 5 under a mark in the level field.
//     A payload longer than a packet carries is refused whenever the client is
//     linked (-12, the send-failure box), since the manager relays it to
//     whoever joins.
// (2) The update log is always written, whatever the logging switch says: it
//     is the one trace of what a member sent when two copies disagree.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/net_lock_report.h"
#include "core/concurrent/tzm_manager_log.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/store/page_store.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace {

constexpr uint32_t kFillPageCode = 0x44030;  // the fill (plane) page
constexpr int32_t kFillRecordsMax = 1445;    // the most records of a fill the members take
constexpr int32_t kPayloadMax = static_cast<int32_t>(kTzmMaxBody - kTzmUpdateHeadBytes);
constexpr int kStrCaption = 2301, kStrFillRegister = 2302, kStrFillEdit = 2303, kStrNetTooLarge = 2304,
              kStrTooLarge = 2305;
constexpr int kStrNoSocket = 2340, kStrSendFail = 2341, kStrUpdateCaption = 2342;

std::mutex g_recMutex;
int g_recorders = 0;
std::vector<TzmcReport> g_reports;
std::mutex g_logMutex;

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

void Keep(TzmcReport r, int32_t payloadLength, const void* payload) {
  std::lock_guard<std::mutex> lock(g_recMutex);
  if (g_recorders == 0) return;
  if (payload && payloadLength > 0) {
    auto* p = static_cast<const unsigned char*>(payload);
    r.payload.assign(p, p + payloadLength);
  }
  g_reports.push_back(std::move(r));
}

// Sends the report over the link (steps 2-7 of the update).
int Send(TzcClientRec* client, const TzmcReport& r, int32_t payloadLength, const void* payload) {
  if (!TzcConnected(client)) {
    if (client->linkLossTold.exchange(1) == 0)
      TzcPostBox(client, QNT_LoadString(r.second ? kStrSendFail : kStrNoSocket), QNT_LoadString(kStrUpdateCaption));
    return kTzmErrParam;
  }
  if (!client->joined.load()) return kTzmErrParam;
  if (payloadLength < 0 || (payloadLength > 0 && !payload)) return kTzmErrParam;
  if (payloadLength > kPayloadMax) {
    TzmWriteLog(kTzcLogTag, "TZMC_UpdateData: payload of %d bytes refused", payloadLength);
    TzcPostBox(client, QNT_LoadString(kStrSendFail), QNT_LoadString(kStrUpdateCaption));
    return kTzmErrSend;
  }
  std::vector<unsigned char> m(kTzmUpdateHeadBytes + static_cast<size_t>(payloadLength), 0);
  TzmPut16(m.data(), client->permitNo.load());
  TzmPut16(m.data() + 2, r.operation);
  TzmPut32(m.data() + 4, static_cast<int32_t>(r.dataCode));
  TzmPut32(m.data() + 8, static_cast<int16_t>(r.subMode));
  TzmPut16(m.data() + 12, r.levelOrMode);
  const int32_t values[9] = {r.elementNo,       r.values[0],      r.values[1],      r.values[2],     r.moreValues[0],
                             r.moreValues[1], r.moreValues[2], r.moreValues[3], r.moreValues[4]};
  for (int i = 0; i < 9; ++i) TzmPut32(m.data() + 14 + 4 * i, values[i]);
  TzmPut16(m.data() + 50, payloadLength);
  if (payloadLength > 0) std::memcpy(m.data() + kTzmUpdateHeadBytes, payload, static_cast<size_t>(payloadLength));
  TzcUpdateLog("  %s %x, [%d], %d, %d, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld ", r.second ? "s2" : "sd",
               r.dataCode, r.operation, static_cast<int>(static_cast<int16_t>(r.subMode)),
               static_cast<int>(static_cast<int16_t>(r.levelOrMode)), long(values[0]), long(values[1]),
               long(values[2]), long(values[3]), long(values[4]), long(values[5]), long(values[6]), long(values[7]),
               long(values[8]), long(payloadLength));
  const int sent = TzcSend(client, "TZMC_UpdateData", kTzmUpdateData, m.data(), m.size());
  if (sent == kTzmErrSend) {
    TzmWriteLog(kTzcLogTag, "TZMC_UpdateData: SendFail");
    TzcPostBox(client, QNT_LoadString(kStrSendFail), QNT_LoadString(kStrUpdateCaption));
  }
  return sent;
}

int Report(TzcClientRec* client, TzmcReport r, int32_t payloadLength, const void* payload) {
  if (!TzcTagged(client)) return -1;
  // A net lock names its net whole wherever the net lies (note 1).
  if (r.dataCode == kTzcNetLockCode && (r.levelOrMode < INT16_MIN || r.levelOrMode > INT16_MAX)) {
    r.moreValues[0] = r.levelOrMode;
    r.levelOrMode = kTzcWideNetLevel;
  }
  const std::string refused = Unsendable(r, payloadLength, payload);
  const bool linked = TZMC_Mode(client) == 1;
  // Only a report that cannot travel asks how many take part (a request).
  if (!refused.empty() && !(linked && payloadLength > kPayloadMax) && TZMC_JoinedMembers(client) > 1) {
    TzcPostBox(client, refused, QNT_LoadString(kStrCaption));
    return -1;
  }
  Keep(r, payloadLength, payload);
  return linked ? Send(client, r, payloadLength, payload) : 0;
}

}  // namespace

std::string TzcUpdateLogPath() { return plat::ProgramFolder() + "tzc_updatedata.log"; }

void TzcUpdateLogStart() {
  {
    std::lock_guard<std::mutex> g(g_logMutex);
    std::remove(TzcUpdateLogPath().c_str());
  }
  TzcUpdateLog("LOG START ------------");
}

void TzcUpdateLog(const char* format, ...) {
  const std::tm now = plat::ClockLocalTime();
  char line[600];
  int at = std::snprintf(line, sizeof line, "%02d/%02d %02d:%02d:%02d ", now.tm_mon + 1, now.tm_mday, now.tm_hour,
                         now.tm_min, now.tm_sec);
  va_list args;
  va_start(args, format);
  const int text = std::vsnprintf(line + at, sizeof line - static_cast<size_t>(at) - 2, format, args);
  va_end(args);
  if (text < 0) return;
  at = std::min(at + text, static_cast<int>(sizeof line) - 3);
  line[at++] = '\r';
  line[at++] = '\n';
  std::lock_guard<std::mutex> g(g_logMutex);
  if (std::FILE* f = std::fopen(TzcUpdateLogPath().c_str(), "ab")) {
    std::fwrite(line, 1, static_cast<size_t>(at), f);
    std::fclose(f);
  }
}

int TZMC_ReportsWanted(TzcClientRec* client) {
  if (!TzcTagged(client)) return 0;
  if (TZMC_Mode(client) == 1) return client->joined.load() ? 1 : 0;
  if (TZMC_ReqMemberList(client, nullptr, 0) > 1) return 1;
  std::lock_guard<std::mutex> lock(g_recMutex);
  return g_recorders > 0 ? 1 : 0;
}

int TZMC_UpdateData(TzcClientRec* client, int operation, uint32_t dataCode, int32_t subMode, int32_t levelOrMode,
                    int32_t elementNo, int32_t value1, int32_t value2, int32_t value3, int32_t payloadLength,
                    const void* payload) {
  return Report(client, {operation, dataCode, subMode, levelOrMode, elementNo, {value1, value2, value3}, {}},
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
  return Report(client, std::move(r), payloadLength, payload);
}

void TZMC_TestRecordReports(int attach) {
  std::lock_guard<std::mutex> lock(g_recMutex);
  g_recorders += attach ? 1 : -1;
  if (g_recorders <= 0) {
    g_recorders = 0;
    g_reports.clear();
  }
}

std::vector<TzmcReport> TZMC_TestTakeReports() {
  std::lock_guard<std::mutex> lock(g_recMutex);
  return std::exchange(g_reports, {});
}
