// The lock mode and lock angle of the angle lock (see the header). The
// fallback values are relaxed atomics, because the command thread reads them
// while the UI thread may set them.
#include "core/base/geometry/angle_lock_settings.h"

#include <atomic>

#include "core/base/settings/environ_access.h"
#include "core/base/settings/environ_table.h"

namespace {

std::atomic<int> g_mode{0};
std::atomic<int> g_angle{45};

}  // namespace

int AngleLockMode() {
  EnvironTable* env = ENV_GetENVClass();
  return env ? ENV_GetLock(env) : g_mode.load(std::memory_order_relaxed);
}

int AngleLockAngle() {
  EnvironTable* env = ENV_GetENVClass();
  return env ? ENV_GetLockAngle(env) : g_angle.load(std::memory_order_relaxed);
}

void SetAngleLockSettings(int mode, int angle) {
  if (EnvironTable* env = ENV_GetENVClass()) {
    ENV_SetLock(env, mode);
    ENV_SetLockAngle(env, angle);
    return;
  }
  g_mode.store(mode, std::memory_order_relaxed);
  g_angle.store(angle, std::memory_order_relaxed);
}
