// The lock mode and lock angle the angle lock works with: the design's
// environment table (ENV_GetLock, ENV_GetLockAngle through ENV_GetENVClass).
// Without an open design they fall back to values kept here, starting from the
// table's defaults (mode 0, angle 45).
#pragma once

#include "core/qnt_api.h"

// Lock modes: 1 round lock, 2 auto lock with the axis leg first, 3 auto lock
// with the other leg first; anything else leaves points free.
inline constexpr int kLockModeRound = 1;
inline constexpr int kLockModeAutoAxisFirst = 2;
inline constexpr int kLockModeAutoDiagonalFirst = 3;

QNT_API int AngleLockMode();
QNT_API int AngleLockAngle();
// Stores both in the open design's environment table, or in the fallback
// values when there is none.
QNT_API void SetAngleLockSettings(int mode, int angle);
