// The lock mode and lock angle the angle lock works with: the open design's
// environment table, through the store it installs when the library loads.
// Without an open design they fall back to values kept here, starting from the
// table's defaults (mode 0, angle 45).
#pragma once

#include "core/qnt_api.h"

// Lock modes: 1 round lock, 2 auto lock with the axis leg first, 3 auto lock
// with the other leg first; anything else leaves points free.
inline constexpr int kLockModeRound = 1;
inline constexpr int kLockModeAutoAxisFirst = 2;
inline constexpr int kLockModeAutoDiagonalFirst = 3;

// Where the settings live while a design is open: read gives false and write
// stores nothing (false) when none is.
struct AngleLockStore {
  bool (*read)(int* mode, int* angle);
  bool (*write)(int mode, int angle);
};
QNT_API void SetAngleLockStore(const AngleLockStore& store);

QNT_API int AngleLockMode();
QNT_API int AngleLockAngle();
// Stores both in the open design's environment table, or in the fallback
// values when there is none.
QNT_API void SetAngleLockSettings(int mode, int angle);
