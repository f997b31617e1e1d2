// What the command-thread fixtures take from the tests' shared main, for the
// benchmarks that drive commands through them: the events pumped until the
// command thread waits (a benchmark has no UI thread of its own to serve),
// and message boxes answered without a screen.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/msgbox.h"
#include "tests/support/test_env.h"

namespace tolva::test {

bool PumpEventsUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

void MsgBoxScript::AllowAll(int answer) {
  plat::SetMessageBoxHook([answer](const plat::MessageBoxCall&) { return answer; });
}

void MsgBoxScript::Clear() { AllowAll(plat::IDOK); }

}  // namespace tolva::test
