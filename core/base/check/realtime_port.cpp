// The port of the real-time clearance check (see the header).
#include "core/base/check/realtime_port.h"

#include <atomic>

namespace {
std::atomic<RealTimeCheckFn> g_check{nullptr};
}  // namespace

void drcSetRealTimeCheck(RealTimeCheckFn fn) { g_check.store(fn); }

int drcRealTimeCheck(plat::Hwnd owner, const DRCParam* param, const DDMLHead* item, int16_t level, int32_t net,
                     DDMContext* ctx) {
  RealTimeCheckFn fn = g_check.load();
  return fn ? fn(owner, param, item, level, net, ctx) : 0;
}
