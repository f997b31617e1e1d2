// The rats: one straight unrouted connection of a net.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/nets/sig_status.h"

// Status bits of a rats (besides the shared ones of sig_status.h).
inline constexpr uint32_t kRatsStsDisplay = 0x800;         // marked for the rats display
inline constexpr uint32_t kRatsStsVisited = 0x1000;        // visited by the route check
inline constexpr uint32_t kRatsStsEditMark = 0x8000;       // ratsnest tidying; followed by the rats rebuild
// Multi-part move: the end lies on a pin of a part that stays (the move keeps
// it in place). End 2 shares its bit with kSigStsHeld.
inline constexpr uint32_t kRatsStsEnd1Fixed = 0x8000;
inline constexpr uint32_t kRatsStsEnd2Fixed = 0x4000;
inline constexpr uint32_t kRatsStsForTrace = 0x20000000;   // added in place of a deleted trace
inline constexpr uint32_t kRatsStsRouteChange = 0x40000000;  // added by a route change

// End flags (offset 18) of the ratsnest operations.
inline constexpr int32_t kRatsEnd1Anchored = 0x1;
inline constexpr int32_t kRatsEnd2Anchored = 0x2;

inline constexpr int32_t kRatsBytes = 46;
inline constexpr int32_t kRatsDefaultSlots = 64;

#pragma pack(push, 1)
struct Rats {
  uint16_t length;   // 46
  uint16_t kind;     // 3
  uint32_t status;
  int32_t lineNo;    // line-table row giving the drawing width
  int16_t level;
  int32_t lgpin;     // the smaller of the two end values
  int32_t endFlags;  // work word of the ratsnest operations
  int32_t len;       // distance of the two points, rounded
  int32_t elementNo;
  int32_t x1, y1, x2, y2;
};
#pragma pack(pop)

static_assert(sizeof(Rats) == kRatsBytes);
static_assert(offsetof(Rats, status) == 4);
static_assert(offsetof(Rats, lineNo) == 8);
static_assert(offsetof(Rats, level) == 12);
static_assert(offsetof(Rats, lgpin) == 14);
static_assert(offsetof(Rats, endFlags) == 18);
static_assert(offsetof(Rats, len) == 22);
static_assert(offsetof(Rats, elementNo) == 26);
static_assert(offsetof(Rats, x1) == 30);
static_assert(offsetof(Rats, y1) == 34);
static_assert(offsetof(Rats, x2) == 38);
static_assert(offsetof(Rats, y2) == 42);
