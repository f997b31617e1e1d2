// The signal via: a via placed by routing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/nets/sig_status.h"

// Status bits of a signal via: the shared ones of sig_status.h (0x2 is also
// the erase mark that the same-point via search passes over; a deleted via
// with 0x4000 is still converted by the signal-to-figure conversion).

inline constexpr int32_t kSigViaBytes = 36;
inline constexpr int32_t kSigViaDefaultSlots = 64;

#pragma pack(push, 1)
struct SigVia {
  uint16_t length;   // 36
  uint16_t kind;     // 4
  uint32_t status;
  int32_t viaNo;     // via-table row; 1024 up are generated rows
  int32_t physNet;   // -1 when not known
  int32_t lgpin;     // taken over by the rats replacing a deleted via
  int32_t reserved20;
  int32_t elementNo;
  int32_t x, y;
};
#pragma pack(pop)

static_assert(sizeof(SigVia) == kSigViaBytes);
static_assert(offsetof(SigVia, status) == 4);
static_assert(offsetof(SigVia, viaNo) == 8);
static_assert(offsetof(SigVia, physNet) == 12);
static_assert(offsetof(SigVia, lgpin) == 16);
static_assert(offsetof(SigVia, reserved20) == 20);
static_assert(offsetof(SigVia, elementNo) == 24);
static_assert(offsetof(SigVia, x) == 28);
static_assert(offsetof(SigVia, y) == 32);
