// The signal string: a routed trace on one level, a 54-byte head followed by
// capacity 26-byte points (sig_point.h). Its length is read as a signed
// 16-bit value, so a string holds at most 1258 point slots.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/nets/sig_status.h"

// Status bits of a string (besides the shared ones of sig_status.h).
inline constexpr uint32_t kStringStsRebuilt = 0x8000;     // rebuilt by the zero-length clean-up of a move
inline constexpr uint32_t kStringStsNoTaper = 0x100000;   // the taper operations add no tapers
inline constexpr uint32_t kStringStsTaperAtEnd = 0x200000;   // a taper at the string's end
inline constexpr uint32_t kStringStsTaperAtStart = 0x400000; // a taper at the string's start

inline constexpr int32_t kSigStringHeadBytes = 54;
inline constexpr int32_t kSigPointBytes = 26;
inline constexpr int32_t kSigStringMaxPoints = 1258;  // 54 + 26 * 1258 = 32762
inline constexpr int32_t kSigStringDefaultPoints = 200;
// Spare bytes of a string page behind its end record.
inline constexpr int32_t kSigStringPageSpare = 80;

#pragma pack(push, 1)
struct SigStringData {
  uint16_t length;   // 54 + 26 * capacity, read as signed
  uint16_t kind;     // 5
  uint32_t status;
  int32_t lineNo;
  int16_t level;
  int32_t minx, miny, maxx, maxy;  // rectangle of the drawn trace
  int32_t physNet;   // -1 when not known
  int32_t lgpin;
  int32_t convSwitch; // 0: the check-shape conversion converts straight runs only
  int32_t capacity;   // point slots
  int32_t used;       // points in use
  int32_t elementNo;
  // SigPoint points[capacity] follow
};
#pragma pack(pop)

static_assert(sizeof(SigStringData) == kSigStringHeadBytes);
static_assert(offsetof(SigStringData, status) == 4);
static_assert(offsetof(SigStringData, lineNo) == 8);
static_assert(offsetof(SigStringData, level) == 12);
static_assert(offsetof(SigStringData, minx) == 14);
static_assert(offsetof(SigStringData, miny) == 18);
static_assert(offsetof(SigStringData, maxx) == 22);
static_assert(offsetof(SigStringData, maxy) == 26);
static_assert(offsetof(SigStringData, physNet) == 30);
static_assert(offsetof(SigStringData, lgpin) == 34);
static_assert(offsetof(SigStringData, convSwitch) == 38);
static_assert(offsetof(SigStringData, capacity) == 42);
static_assert(offsetof(SigStringData, used) == 46);
static_assert(offsetof(SigStringData, elementNo) == 50);

constexpr int32_t SigStringBytes(int32_t capacity) { return kSigStringHeadBytes + kSigPointBytes * capacity; }

// Point i of a string (no bounds check: callers keep i below the capacity).
inline SigPoint* SigStringPoint(void* string, int32_t i) {
  return reinterpret_cast<SigPoint*>(static_cast<char*>(string) + kSigStringHeadBytes + kSigPointBytes * i);
}
inline const SigPoint* SigStringPoint(const void* string, int32_t i) {
  return reinterpret_cast<const SigPoint*>(static_cast<const char*>(string) + kSigStringHeadBytes +
                                           kSigPointBytes * i);
}
