// Building and checking packet headers; the command and error tables.
#include "core/concurrent/tzm_packet.h"

#include <cstring>

#include "core/base/res/string_table.h"
#include "core/concurrent/tzm_manager_log.h"
#include "platform/clock.h"

namespace {

// Ties a command code to its log name and to the size of the smallest body its receiver reads.
struct CommandRow {
  uint16_t code;
  const char* name;
  size_t minBody;
};

// A code without a row here still works, but has no name and gets the general 8-byte minimum.
constexpr CommandRow kCommands[] = {
    {kTzmReqJoin, "tzm_CMD_REQJOIN", kTzmJoinBody},
    {kTzmReqDisjoin, "tzm_CMD_REQDISJOIN", kTzmMinBody},
    {kTzmAnsJoin, "tzm_CMD_ANSJOIN", kTzmMinBody},
    {kTzmReqAllowJoin, "tzm_CMD_REQALLOWJOIN", kTzmMinBody},
    {kTzmAnsAllowJoin, "tzm_CMD_ANSALLOWJOIN", kTzmMinBody},
    {kTzmReqElementNo, "tzm_CMD_REQELEMENTNO", kTzmMinBody},
    {kTzmAnsElementNo, "tzm_CMD_ANSELEMENTNO", kTzmMinBody},
    {kTzmReqInitElNo, "tzm_CMD_REQINITELNO", kTzmMinBody},
    {kTzmAnsInitElNo, "tzm_CMD_ANSINITELNO", kTzmMinBody},
    {kTzmReqMembers, "tzm_CMD_REQMEMBERS", kTzmMinBody},
    {kTzmAnsMembers, "tzm_CMD_ANSMEMBERS", kTzmMembersBody},
    {kTzmReqEnterDlg, "tzm_CMD_REQENTERDLG", kTzmMinBody},
    {kTzmUpdateData, "tzm_CMD_UPDATEDATA", kTzmUpdateHeadBytes},
    {kTzmUpdateErr, "tzm_CMD_UPDATEERR", kTzmUpdateErrBody},
    {kTzmSyncStart, "tzm_CMD_SYNC_START", kTzmMinBody},
    {kTzmSyncReady, "tzm_CMD_SYNC_READY", kTzmMinBody},
    {kTzmSyncFinish, "tzm_CMD_SYNC_FINISH", kTzmMinBody},
    {kTzmHealth, "tzm_CMD_HEALTH", kTzmMinBody},
};

const CommandRow* FindCommand(uint16_t code) {
  for (const CommandRow& row : kCommands)
    if (row.code == code) return &row;
  return nullptr;
}

// Packs the last two decimal digits into one byte, one per nibble: 59 gives 5 * 16 + 9 = 0x59.
// Higher digits drop out, so a full year may be passed: 2024 gives 0x24.
uint8_t Bcd(int value) { return static_cast<uint8_t>((value % 100) / 10 * 16 + value % 10); }

// Error texts are core strings 2310 + |code|.
constexpr int kStrErrorBase = 2310;

}  // namespace

const char* TzmCommandName(uint16_t command) {
  const CommandRow* row = FindCommand(command);
  return row ? row->name : nullptr;
}

size_t TzmMinBodyBytes(uint16_t command) {
  const CommandRow* row = FindCommand(command);
  return row ? row->minBody : kTzmMinBody;
}

uint8_t TzmHeaderChecksum(const TzmPacketHeader& header) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
  uint8_t sum = 0;
  // Stops before the checksum byte itself, so the same function serves a header being built and a
  // received one whose checksum is already filled in.
  for (size_t i = 0; i < offsetof(TzmPacketHeader, checksum); ++i) sum ^= bytes[i];
  return sum;
}

void TzmBuildHeader(TzmPacketHeader* header, int32_t sequence, uint16_t command, uint16_t body_length) {
  std::memset(header, 0, sizeof *header);
  // Four bytes take the NUL along; CheckHeader insists on it.
  std::memcpy(header->id, "QVK", 4);
  header->command = command;
  header->bodyLength = body_length;
  header->sequence = sequence;
  const std::tm now = plat::ClockLocalTime();
  const int year = now.tm_year + 1900;
  header->century = Bcd(year / 100);
  header->year = Bcd(year);
  header->month = Bcd(now.tm_mon + 1);
  header->day = Bcd(now.tm_mday);
  header->hour = Bcd(now.tm_hour);
  header->minute = Bcd(now.tm_min);
  header->second = Bcd(now.tm_sec);
  // Must stay last: a field changed after this makes the receiver's CheckHeader fail.
  header->checksum = TzmHeaderChecksum(*header);
}

// A failed exchange reloads 'value' and 'next' is worked out again, so threads sharing a counter
// each take a different number until it wraps. INT32_MAX is itself handed out, then 0 follows; the
// sequence never turns negative.
int32_t TzmNextSequence(std::atomic<int32_t>* counter) {
  int32_t value = counter->load();
  int32_t next;
  do {
    next = value == INT32_MAX ? 0 : value + 1;
  } while (!counter->compare_exchange_weak(value, next));
  return value;
}

int CheckHeader(const char* log_tag, const TzmPacketHeader& header) {
  // The id comes off the wire and may lack its NUL, hence the bounded length.
  if (strnlen(header.id, sizeof header.id) != 3 || std::memcmp(header.id, "QVK", 3) != 0) {
    TzmWriteLog(log_tag, "%s: Header Error ID", "CheckHeader");
    return 0;
  }
  if (TzmHeaderChecksum(header) != header.checksum) {
    TzmWriteLog(log_tag, "%s: Header Error CheckSUM", "CheckHeader");
    return 0;
  }
  return 1;
}

const char* TzmErrorText(int code) {
  switch (code) {
    case kTzmErrParam: case kTzmErrNoControl: case kTzmErrTooMany: case kTzmErrSameName: case kTzmErrParent:
    case kTzmErrNoPermit: case kTzmErrSend: case kTzmErrBusy: case kTzmErrVersion:
      // Codes are negative, so subtracting adds their size: -14 loads string 2324. Unlisted values
      // between them, such as -6, give null.
      return QNT_LoadString(kStrErrorBase - code);
    default:
      return nullptr;
  }
}
