// The lock mode and lock angle of the angle lock (see the header). The
// fallback values are relaxed atomics, because the command thread reads them
// while the UI thread may set them.
#include "core/base/geometry/angle_lock_settings.h"

#include <atomic>

namespace {

std::atomic<int> g_mode{0};
std::atomic<int> g_angle{45};
AngleLockStore g_store{};

}  // namespace

void SetAngleLockStore(const AngleLockStore& store) { g_store = store; }

int AngleLockMode() {
  int mode = 0, angle = 0;
  if (g_store.read && g_store.read(&mode, &angle)) return mode;
  return g_mode.load(std::memory_order_relaxed);
}

int AngleLockAngle() {
  int mode = 0, angle = 0;
  if (g_store.read && g_store.read(&mode, &angle)) return angle;
  return g_angle.load(std::memory_order_relaxed);
}

void SetAngleLockSettings(int mode, int angle) {
  if (g_store.write && g_store.write(mode, angle)) return;
  g_mode.store(mode, std::memory_order_relaxed);
  g_angle.store(angle, std::memory_order_relaxed);
}
