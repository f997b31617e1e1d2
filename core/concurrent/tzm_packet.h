// Packets of concurrent design: the 24-byte header that precedes every body
// on the TCP stream between the member clients and the design manager, the
// command codes with their body sizes, and the error codes' texts.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/qnt_api.h"

#pragma pack(push, 1)
struct TzmPacketHeader {
  char id[4];         // "QVK" and NUL
  uint16_t reserved1;
  uint16_t reserved2;
  uint16_t command;
  uint16_t bodyLength;  // body bytes that follow
  int32_t sequence;     // of the sender
  uint8_t century, year, month, day, hour, minute, second;  // BCD, local time of building
  uint8_t checksum;     // bytes 0-22 combined by exclusive or
};
#pragma pack(pop)
static_assert(sizeof(TzmPacketHeader) == 24);
static_assert(offsetof(TzmPacketHeader, command) == 8);
static_assert(offsetof(TzmPacketHeader, bodyLength) == 10);
static_assert(offsetof(TzmPacketHeader, sequence) == 12);
static_assert(offsetof(TzmPacketHeader, century) == 16);
static_assert(offsetof(TzmPacketHeader, checksum) == 23);

inline constexpr size_t kTzmHeaderBytes = sizeof(TzmPacketHeader);
inline constexpr size_t kTzmMaxBody = 65535;
inline constexpr size_t kTzmMaxPacket = kTzmHeaderBytes + kTzmMaxBody;

enum : uint16_t {
  kTzmReqJoin = 0x0100,
  kTzmReqDisjoin = 0x0101,
  kTzmAnsJoin = 0x0102,
  kTzmReqAllowJoin = 0x0103,
  kTzmAnsAllowJoin = 0x0104,
  kTzmReqElementNo = 0x0200,
  kTzmAnsElementNo = 0x0201,
  kTzmReqInitElNo = 0x0300,
  kTzmAnsInitElNo = 0x0301,
  kTzmReqMembers = 0x0400,
  kTzmAnsMembers = 0x0401,
  kTzmReqEnterDlg = 0x0600,
  kTzmUpdateData = 0x1000,
  kTzmUpdateErr = 0x1001,
  kTzmSyncStart = 0x1100,
  kTzmSyncReady = 0x1101,
  kTzmSyncFinish = 0x1102,
  kTzmHealth = 0xFF00,
};

// Body sizes. A request body is at least kTzmMinBody bytes; the update's
// body is its 52-byte head and a payload.
inline constexpr size_t kTzmMinBody = 8;
inline constexpr size_t kTzmJoinBody = 39;
inline constexpr size_t kTzmNameBytes = 31;  // a member name with its NUL
inline constexpr size_t kTzmMemberEntryBytes = 47;
inline constexpr int kTzmSlots = 8;
inline constexpr size_t kTzmMembersBody = 4 + kTzmMemberEntryBytes * kTzmSlots;
inline constexpr size_t kTzmUpdateHeadBytes = 52;
inline constexpr size_t kTzmUpdateErrBody = 194;
static_assert(kTzmMembersBody == 380);

// Error codes of the concurrent-design functions.
enum : int {
  kTzmErrParam = -1,
  kTzmErrNoControl = -2,
  kTzmErrTooMany = -3,
  kTzmErrSameName = -4,
  kTzmErrParent = -5,
  kTzmErrNoPermit = -10,
  kTzmErrSend = -12,
  kTzmErrBusy = -13,
  kTzmErrVersion = -14,
};

// The command's name in log lines ("tzm_CMD_REQJOIN"), or null when unknown.
QNT_API const char* TzmCommandName(uint16_t command);
// The smallest body the command's receiver reads (its layout's size).
QNT_API size_t TzmMinBodyBytes(uint16_t command);

// Writes all 24 bytes of a header built now (the clock's local time), the
// checksum last.
QNT_API void TzmBuildHeader(TzmPacketHeader* header, int32_t sequence, uint16_t command, uint16_t body_length);
// The exclusive or of bytes 0-22.
QNT_API uint8_t TzmHeaderChecksum(const TzmPacketHeader& header);
// Takes the counter's value for a new header and advances it, back to 0
// after the largest value.
QNT_API int32_t TzmNextSequence(std::atomic<int32_t>* counter);
// 1 when the received header may be used; else 0 after one line in the log of
// 'log_tag' ("CheckHeader: Header Error ID" or "... CheckSUM").
QNT_API int CheckHeader(const char* log_tag, const TzmPacketHeader& header);

// The text of an error code (UTF-8), or null for any other code.
QNT_API const char* TzmErrorText(int code);

// Little-endian fields of a body.
inline int16_t TzmGet16(const unsigned char* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
inline int32_t TzmGet32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline void TzmPut16(unsigned char* p, int32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void TzmPut32(unsigned char* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}
