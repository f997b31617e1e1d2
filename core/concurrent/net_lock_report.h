// The net lock report (control code 0xF00D0): every pin, rat, signal string
// and signal via of one net held or released at once. The level field
// carries the net; a net outside 16 bits travels whole in value 5 (the first
// of the head's spare word) with kTzcWideNetLevel in the level field.
#pragma once
#include <climits>
#include <cstdint>

inline constexpr uint32_t kTzcNetLockCode = 0xF00D0;
inline constexpr int16_t kTzcWideNetLevel = INT16_MIN;
