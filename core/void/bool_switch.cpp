// The per-thread switches of the boolean operations (see bool_switch.h).
#include "core/void/bool_switch.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kMinStepLimit = 4999;
thread_local bool gPlain = false;
thread_local int32_t gStepLimit = 0;

}  // namespace

void VoidBoolSetPlain(bool plain) { gPlain = plain; }
bool VoidBoolPlain() { return gPlain; }
void VoidBoolSetStepLimit(int32_t limit) { gStepLimit = limit; }

int32_t VoidBoolStepLimit(int32_t n, int32_t m) {
  // A positive limit set on this thread is returned as is, even below 4999; zero or negative falls
  // through.
  if (gStepLimit > 0) return gStepLimit;
  // Computed in 64 bits so that huge counts cap at INT32_MAX; 100 and 100 give 816, raised to
  // 4999.
  int64_t limit = std::max<int64_t>(kMinStepLimit, int64_t{4} * (int64_t{n} + m) + 16);
  return int32_t(std::min<int64_t>(limit, INT32_MAX));
}
