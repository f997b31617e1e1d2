// The signal taper: a teardrop between a trace segment and a pad or via. A
// taper page holds at most two, and the string point on the pad names it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/nets/sig_status.h"

// Status bits of a taper (besides the shared ones of sig_status.h).
inline constexpr uint32_t kTaperStsWork = 0x8000;       // set by the taper catches
inline constexpr uint32_t kTaperStsAtFirst = 0x4000000;  // at the first point of its segment
inline constexpr uint32_t kTaperStsAtSecond = 0x8000000; // at the second point
inline constexpr uint32_t kTaperStsBothSides = 0xC000000;

inline constexpr int32_t kSigTaperBytes = 74;
inline constexpr int32_t kSigTaperSlots = 2;

#pragma pack(push, 1)
struct SigTaper {
  uint16_t length;    // 74
  uint16_t kind;      // 13
  uint32_t status;
  int16_t level;
  int32_t lineNo;
  int32_t setting1;   // smooth: the taper runs along the whole segment
  int32_t setting2;   // taper length; 0 or less: one pad width
  int32_t reserved22;
  int32_t farX, farY; // segment end away from the pad
  int32_t padX, padY; // segment end on the pad
  int32_t x3, y3;     // third point, 0
  int32_t reserved50;
  int32_t halfLineWidth;
  int32_t cx, cy;     // centre of the pad or via
  int32_t halfPadWidth;
  int32_t elementNo;
};
#pragma pack(pop)

static_assert(sizeof(SigTaper) == kSigTaperBytes);
static_assert(offsetof(SigTaper, status) == 4);
static_assert(offsetof(SigTaper, level) == 8);
static_assert(offsetof(SigTaper, lineNo) == 10);
static_assert(offsetof(SigTaper, setting1) == 14);
static_assert(offsetof(SigTaper, setting2) == 18);
static_assert(offsetof(SigTaper, reserved22) == 22);
static_assert(offsetof(SigTaper, farX) == 26);
static_assert(offsetof(SigTaper, farY) == 30);
static_assert(offsetof(SigTaper, padX) == 34);
static_assert(offsetof(SigTaper, padY) == 38);
static_assert(offsetof(SigTaper, x3) == 42);
static_assert(offsetof(SigTaper, y3) == 46);
static_assert(offsetof(SigTaper, reserved50) == 50);
static_assert(offsetof(SigTaper, halfLineWidth) == 54);
static_assert(offsetof(SigTaper, cx) == 58);
static_assert(offsetof(SigTaper, cy) == 62);
static_assert(offsetof(SigTaper, halfPadWidth) == 66);
static_assert(offsetof(SigTaper, elementNo) == 70);
