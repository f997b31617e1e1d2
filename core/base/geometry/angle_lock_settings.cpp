// The lock mode and lock angle of the angle lock (see the header): relaxed
// atomics, because the command thread reads them while the UI thread may set
// them.
#include "core/base/geometry/angle_lock_settings.h"

#include <atomic>

namespace {

std::atomic<int> g_mode{0};
std::atomic<int> g_angle{45};

}  // namespace

int AngleLockMode() { return g_mode.load(std::memory_order_relaxed); }

int AngleLockAngle() { return g_angle.load(std::memory_order_relaxed); }

void SetAngleLockSettings(int mode, int angle) {
  g_mode.store(mode, std::memory_order_relaxed);
  g_angle.store(angle, std::memory_order_relaxed);
}
